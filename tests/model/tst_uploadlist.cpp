// The lists a download and an upgrade send, the device address, and the output line splitter.
#include "model/processoutputsplitter.h"
#include "model/uploadlist.h"
#include "model/projectdata.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace
{
void writeFile(const QString &path, const QByteArray &content = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}
} // namespace

class TestUploadList : public QObject
{
    Q_OBJECT
  private slots:
    void downloadListInOrder();
    void webRootTable_data();
    void webRootTable();
    void firmwareList();
    void baseUrl_data();
    void baseUrl();
    void uploadUrlEncoding();
    void splitter_data();
    void splitter();
};

// project.lua, one configuration file, an upper-case project file, images with a blank and a
// "#", a subfolder, a hidden image and a link out, the fonts (the default one and one in a
// subfolder), and the web root.
void TestUploadList::downloadListInOrder()
{
    QTemporaryDir tmp, outside;
    const QString d = tmp.path();
    writeFile(d + "/project.lua");
    writeFile(d + "/alarm_config.json");
    writeFile(d + "/My.TARN");
    writeFile(d + "/image/a b#c.png");
    writeFile(d + "/image/sub/x.png");
    writeFile(d + "/image/.hidden.png");
    writeFile(outside.path() + "/secret.txt");
    QVERIFY(QFile::link(outside.path() + "/secret.txt", d + "/image/link.png"));
    QVERIFY(QFile::link(outside.path(), d + "/image/linkdir"));
    writeFile(d + "/fonts/YaHei.ttf");
    writeFile(d + "/fonts/extra/Mine.otf");
    writeFile(d + "/webroot/index.html");
    ProjectData project;
    project.webmirror.enabled = true;
    project.webmirror.webroot.clear();

    const QList<UploadItem> want = {
        {d + "/project.lua", "/root/.script_upload/project.lua", "project.lua"},
        {d + "/alarm_config.json", "/root/alarm_config.json", "alarm_config.json"},
        {d + "/My.TARN", "/root/project.tarn", "project.tarn"},
        {d + "/image/a b#c.png", "/root/.image_upload/a b#c.png", "image/a b#c.png"},
        {d + "/image/sub/x.png", "/root/.image_upload/sub/x.png", "image/sub/x.png"},
        {d + "/fonts/YaHei.ttf", "/root/fonts/YaHei.ttf", "fonts/YaHei.ttf"},
        {d + "/fonts/extra/Mine.otf", "/root/fonts/extra/Mine.otf", "fonts/extra/Mine.otf"},
        {d + "/webroot/index.html", "/root/webroot/index.html", "webroot/index.html"},
    };
    const QList<UploadItem> got = buildDownloadList(d, d + "/My.TARN", project);
    QCOMPARE(got.size(), want.size());
    for (int i = 0; i < want.size(); ++i) {
        QCOMPARE(got[i].localPath, want[i].localPath);
        QCOMPARE(got[i].remotePath, want[i].remotePath);
        QCOMPARE(got[i].displayName, want[i].displayName);
    }
    QVERIFY(folderHasUploadFiles(d + "/image"));

    // A project file that is not ".tarn" is not sent; a folder of only hidden files and links has no images.
    QDir(d + "/image").removeRecursively();
    writeFile(d + "/image/.only-hidden");
    QVERIFY(QFile::link(outside.path() + "/secret.txt", d + "/image/l.png"));
    QVERIFY(!folderHasUploadFiles(d + "/image"));
    project.webmirror.enabled = false;
    QCOMPARE(buildDownloadList(d, d + "/My.tarn.bak", project).size(), 2 + 2); // and the two fonts
}

void TestUploadList::webRootTable_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("sent"); // the display name of the one web file, empty for none
    QTest::newRow("empty means webroot") << "" << true << "webroot/index.html";
    QTest::newRow("plain name") << "pages" << true << "pages/index.html";
    QTest::newRow("parent path") << "../x" << true << "";
    QTest::newRow("slash") << "a/b" << true << "";
    QTest::newRow("backslash") << "a\\b" << true << "";
    QTest::newRow("dot") << "." << true << "";
    QTest::newRow("dot dot") << ".." << true << "";
    QTest::newRow("mirror off") << "webroot" << false << "";
}

void TestUploadList::webRootTable()
{
    QFETCH(QString, setting);
    QFETCH(bool, enabled);
    QFETCH(QString, sent);
    QTemporaryDir tmp;
    const QString d = tmp.path() + "/p";
    for (const char *folder : {"webroot", "pages", "x", "a/b"})
        writeFile(d + "/" + QString(folder) + "/index.html");
    writeFile(d + "/p.tarn");
    ProjectData project;
    project.webmirror.enabled = enabled;
    project.webmirror.webroot = setting;
    QStringList names;
    for (const UploadItem &item : buildDownloadList(d, d + "/p.tarn", project))
        if (item.displayName.endsWith("index.html"))
            names << item.displayName;
    QCOMPARE(names, sent.isEmpty() ? QStringList() : QStringList{sent});
}

void TestUploadList::firmwareList()
{
    QTemporaryDir tmp;
    QStringList skipped;
    QVERIFY(buildFirmwareList(tmp.path(), &skipped).isEmpty());
    QCOMPARE(skipped.size(), 10);
    QCOMPARE(skipped.first(), QString("  ! 未找到文件夹，跳过：alarm"));
    QCOMPARE(skipped.last(), QString("  ! 未找到文件，跳过：runtime.lua"));

    const QString d = tmp.path();
    for (const char *f : {"alarm/a.lua", "common/c.lua", "fonts/f.ttf", "networkplugin/n.lua", "widgets/w/b.lua",
                          "widgets/a.lua", "libBrindleHmi.so", "manifest.lua", "PermissionGroup.lua", "runtime.lua"})
        writeFile(d + "/" + QString(f));
    skipped.clear();
    QStringList remote;
    for (const UploadItem &item : buildFirmwareList(d, &skipped))
        remote << item.remotePath + "|" + item.displayName;
    QCOMPARE(skipped, QStringList{"  ! 未找到文件夹，跳过：Verification"});
    QCOMPARE(remote, (QStringList{"/root/alarm/a.lua|alarm/a.lua", "/root/common/c.lua|common/c.lua",
                                  "/root/fonts/f.ttf|fonts/f.ttf", "/root/networkplugin/n.lua|networkplugin/n.lua",
                                  "/root/widgets/a.lua|widgets/a.lua", "/root/widgets/w/b.lua|widgets/w/b.lua",
                                  "/root/libBrindleHmi.so|libBrindleHmi.so", "/root/manifest.lua|manifest.lua",
                                  "/root/PermissionGroup.lua|PermissionGroup.lua", "/root/runtime.lua|runtime.lua"}));
}

void TestUploadList::baseUrl_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("url"); // empty: refused
    QTest::newRow("blank keeps the default") << "  "
                                             << "http://127.0.0.9:8086";
    QTest::newRow("host and port") << "192.168.5.7:8080"
                                   << "http://192.168.5.7:8086";
    QTest::newRow("host alone") << "panel.local"
                                << "http://panel.local:8086";
    QTest::newRow("with scheme") << "http://panel-2:9000"
                                 << "http://panel-2:8086";
    QTest::newRow("ipv6 with port") << "[fe80::1]:8080"
                                    << "http://[fe80::1]:8086";
    QTest::newRow("ipv6 alone") << "[::1]"
                                << "http://[::1]:8086";
    QTest::newRow("port only") << ":8085"
                               << "";
    QTest::newRow("path") << "host/x"
                          << "";
    QTest::newRow("query") << "host?x"
                           << "";
    QTest::newRow("fragment") << "host#x"
                              << "";
    QTest::newRow("user info") << "me@host"
                               << "";
    QTest::newRow("blank inside") << "my host"
                                  << "";
    QTest::newRow("bad port") << "host:80x"
                              << "";
    QTest::newRow("port out of range") << "host:70000"
                                       << "";
    QTest::newRow("name in brackets") << "[host]"
                                      << "";
    QTest::newRow("other scheme") << "https://host"
                                  << "";
}

void TestUploadList::baseUrl()
{
    QFETCH(QString, server);
    QFETCH(QString, url);
    QString got, error;
    const bool ok = deviceBaseUrl(server, "http://127.0.0.9:8086", &got, &error);
    QCOMPARE(ok, !url.isEmpty());
    if (ok)
        QCOMPARE(got, url);
    else
        QCOMPARE(error, QString("设备地址无效：%1").arg(server.trimmed()));
}

void TestUploadList::uploadUrlEncoding()
{
    QCOMPARE(uploadUrl("http://h:8086", "/root/.image_upload/a b#c.png"),
             QString("http://h:8086/upload?path=/root/.image_upload/a%20b%23c.png"));
    QCOMPARE(uploadUrl("http://h:8086", "/root/图-_.~+&"),
             QString("http://h:8086/upload?path=/root/%E5%9B%BE-_.~%2B%26"));
}

void TestUploadList::splitter_data()
{
    QTest::addColumn<QList<QByteArray>>("reads");
    QTest::addColumn<QStringList>("lines"); // "|" between the lines of one read
    QTest::addColumn<QString>("rest");
    QTest::newRow("CR LF, CR") << QList<QByteArray>{"a\r\nb\rc"} << QStringList{"a|b"} << "c";
    QTest::newRow("rest joins the next read") << QList<QByteArray>{"a\r\nb", "c\n"} << QStringList{"a", "bc"} << "";
    QTest::newRow("CR then LF in the next read") << QList<QByteArray>{"x\r", "\ny\n"} << QStringList{"x", "y"} << "";
    QTest::newRow("empty lines") << QList<QByteArray>{"\n\r\n"} << QStringList{"|"} << "";
    QTest::newRow("character over two reads")
        << QList<QByteArray>{QByteArray("\xe4\xbd"), QByteArray("\xa0\n")} << QStringList{"", "你"} << "";
}

void TestUploadList::splitter()
{
    QFETCH(QList<QByteArray>, reads);
    QFETCH(QStringList, lines);
    QFETCH(QString, rest);
    ProcessOutputSplitter splitter;
    for (int i = 0; i < reads.size(); ++i) {
        const QStringList got = splitter.feed(reads[i]);
        QCOMPARE(got.join('|'), lines[i]);
        if (lines[i].isEmpty())
            QVERIFY(got.isEmpty());
    }
    QCOMPARE(splitter.flush(), rest);
    QVERIFY(!splitter.hasPending());
}

QTEST_GUILESS_MAIN(TestUploadList)
#include "tst_uploadlist.moc"
