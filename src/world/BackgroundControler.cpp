#include "world/BackgroundControler.hpp"

#include "platform/scene/Transform.hpp"

namespace kolva {

namespace {

/// x of a tile of width `width` placed after one of width `previousWidth` at `previousX`.
float AfterPrevious(float width, float previousWidth, float previousX) {
  return width * 0.5f + previousWidth * 0.5f + previousX - BackgroundControler::OVERLAP;
}

void SetX(SpriteRenderer& tile, float x) {
  Transform& transform = tile.GetTransform();
  transform.SetPosition({x, transform.GetPosition().y});
}

}  // namespace

void BackgroundControler::Init(GameData& worldData) {
  for (PoolEntry& entry : objectPools) {
    entry.value.UseAll();
    for (const Handle<SpriteRenderer>& handle : entry.value.usedObjects) {
      if (SpriteRenderer* first = handle.Get()) {
        first->GetTransform().SetLocalPosition(m_firstObjectPosition);
        break;
      }
    }
  }
  AObjectPoolControler::Init(worldData);
  // The tiles are children of the world, whose activation runs before
  // theirs: a tile that has not looked its sprite up yet (in its Awake)
  // does it now, so that its width is known.
  ForEachUsed([](SpriteRenderer& tile) {
    if (tile.GetSprite() == nullptr && !tile.GetSpriteName().empty()) {
      tile.SetSpriteByName(tile.GetSpriteName());
    }
  });
  AlignAll();
}

void BackgroundControler::CollectStrip() {
  m_Strip.clear();
  ForEachUsed([this](SpriteRenderer& tile) { m_Strip.push_back(&tile); });
}

void BackgroundControler::AlignAll() {
  if (!m_alignToPrevious) {
    return;
  }
  CollectStrip();
  for (std::size_t i = 1; i < m_Strip.size(); ++i) {
    const SpriteRenderer& previous = *m_Strip[i - 1];
    SetX(*m_Strip[i], AfterPrevious(Width(*m_Strip[i]), Width(previous), previous.GetTransform().GetPosition().x));
  }
}

void BackgroundControler::CheckPositions() {
  CollectStrip();
  for (std::size_t i = 0; i < m_Strip.size(); ++i) {
    SpriteRenderer& tile = *m_Strip[i];
    if (tile.GetTransform().GetPosition().x >= xLastPosition) {
      continue;
    }
    if (!m_alignToPrevious) {
      SetX(tile, xSpawnPosition);
      continue;
    }
    // The order is circular: the first tile follows the last one. A tile
    // moved earlier in this pass is already at its new place.
    const SpriteRenderer& previous = *m_Strip[i == 0 ? m_Strip.size() - 1 : i - 1];
    SetX(tile, AfterPrevious(Width(tile), Width(previous), previous.GetTransform().GetPosition().x));
  }
}

void BackgroundControler::ClearAll() {
  for (PoolEntry& entry : objectPools) {
    entry.value.UseAll();
    entry.value.usedObjects.clear();
  }
}

void BackgroundControler::Refresh() {
  if (!m_alignToPrevious) {
    AObjectPoolControler::Refresh();
  }
}

}  // namespace kolva
