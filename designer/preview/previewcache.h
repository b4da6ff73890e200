#pragma once

#include <QImage>
#include <QString>

#include <memory>

// Rendered widget previews shared by content: every item that shows the same look (type, the
// properties the renderer reads, size, font, asset folder) holds the one picture rendered for it.
// An entry lives as long as some holder keeps it, so the memory is bounded by the distinct looks
// on the pages that are open, and a look nothing shows any more is dropped at once. GUI thread only.
class PreviewCache
{
  public:
    // A null image inside stands for a render that failed: it is shared and not retried either.
    using Picture = std::shared_ptr<const QImage>;

    // The picture some holder keeps for key; null when there is none.
    static Picture find(const QString &key);
    // Shares image under key from now on. Holders of a picture stored before under the same key
    // keep theirs; later finds get this one.
    static Picture insert(const QString &key, const QImage &image);
    // The number of distinct pictures held.
    static int size();

  private:
    PreviewCache() = delete;
};
