#pragma once

#include <QSplashScreen>

// The fixed dark start-up card with the product name, the current step and a progress bar.
class FenSplashScreen : public QSplashScreen
{
    Q_OBJECT
  public:
    FenSplashScreen();
    ~FenSplashScreen() override;

    // Stores the step text and the percent (clamped to 0..100) and repaints at once, since the
    // event loop is not running yet during start-up.
    void setProgress(const QString &message, int percent);

    int progress() const { return m_progress; }
    QString message() const { return m_message; }
    // Width of the filled part of the progress bar for a percent.
    static int barWidth(int percent);

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    int m_progress = 0;
    QString m_message;
};
