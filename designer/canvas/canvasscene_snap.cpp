// The scene's side of its snap engine.
#include "canvas/canvasitem.h"
#include "canvas/canvasscene.h"

void CanvasScene::snapIndexAdd(CanvasItem *)
{
}

void CanvasScene::snapIndexRemove(CanvasItem *)
{
}

void CanvasScene::snapIndexUpdate(CanvasItem *)
{
}

void CanvasScene::snapIndexClear()
{
}

bool CanvasScene::snapDragActive() const
{
    return false;
}

void CanvasScene::applySnapConfig()
{
}
