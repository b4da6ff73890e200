#include "preview/previewcache.h"

#include <QHash>

#include <memory>

namespace
{

using Table = QHash<QString, std::weak_ptr<const QImage>>;

// Never destroyed: a picture released while the program exits still finds its table.
Table &table()
{
    static Table *t = new Table;
    return *t;
}

} // namespace

PreviewCache::Picture PreviewCache::find(const QString &key)
{
    const Table &t = table();
    const auto it = t.constFind(key);
    return it == t.constEnd() ? Picture() : it->lock();
}

PreviewCache::Picture PreviewCache::insert(const QString &key, const QImage &image)
{
    // The last holder's release removes the entry, unless a newer picture took the key meanwhile.
    Picture picture(new QImage(image), [key](const QImage *released) {
        Table &t = table();
        const auto it = t.find(key);
        if (it != t.end() && it->expired())
            t.erase(it);
        delete released;
    });
    table().insert(key, picture);
    return picture;
}

int PreviewCache::size()
{
    return int(table().size());
}
