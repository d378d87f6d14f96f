#pragma once
// The movement systems visit, in this order: the player (unless dead), then living, unpaused enemies
// and friends, each only while it has a move order.
#include <optional>

#include "simulation/entity_manager.h"
#include "simulation/player_converter.h"

template <class F>
void ForEachMovingEntity(Engine& engine, F&& act) {
  if (PlayerConverter* player = PlayerConverter::Instance(engine); player && !player->IsDead && player->MoveTo)
    act(player->MoveTo, static_cast<MoveInfo&>(*player), player->MoveTransform());
  auto visit = [&](auto& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      HumanConverter* h = list[i].Get();
      if (!h || h->IsDead || h->IsPaused || !h->MoveTo) continue;
      act(h->MoveTo, static_cast<MoveInfo&>(*h), h->GetTransform());
    }
  };
  visit(EntityManager::Enemies(engine));
  visit(EntityManager::Friends(engine));
}
