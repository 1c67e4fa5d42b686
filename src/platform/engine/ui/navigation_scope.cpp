/*
 * Decides which live navigation scope is on top. Scopes stay in a shared registry from
 * construction to destruction, and OnEnable() stamps them from a rising counter. top() skips the
 * inactive ones, then compares canvas sort orders first and stamps second.
 */
#include "platform/engine/ui/navigation_scope.h"

#include <algorithm>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/ui_field_codecs.h"

namespace engine {
namespace {

std::vector<NavigationScope*>& registry() {
  static std::vector<NavigationScope*> scopes;
  return scopes;
}

// Incremented before use, so the first stamp is 1 and a scope that was never enabled keeps 0.
std::uint64_t nextOpening = 0;

}  // namespace

NavigationScope::NavigationScope() {
  registry().push_back(this);
}

NavigationScope::~NavigationScope() {
  auto& scopes = registry();
  scopes.erase(std::remove(scopes.begin(), scopes.end(), this), scopes.end());
}

void NavigationScope::setCancelButton(Button* button) {
  cancelButton_ = Handle<Button>(button);
}

void NavigationScope::setFirstSelected(Selectable* widget) {
  firstSelected_ = Handle<Selectable>(widget);
}

int NavigationScope::sortOrder() const {
  const Canvas* root = nullptr;
  for (const GameObject* o = &gameObject(); o != nullptr; o = o->parent()) {
    if (const Canvas* canvas = o->getComponent<Canvas>()) {
      // Overwritten on the way up, so the outermost canvas decides and a nested canvas's own order
      // has no effect. Without any canvas the order is 0.
      root = canvas;
    }
  }
  return root != nullptr ? root->sortOrder() : 0;
}

void NavigationScope::OnEnable() {
  openedAt_ = ++nextOpening;
}

std::span<NavigationScope* const> NavigationScope::all() {
  return registry();
}

NavigationScope* NavigationScope::top() {
  NavigationScope* best = nullptr;
  int bestOrder = 0;
  for (NavigationScope* scope : registry()) {
    if (!scope->isActiveAndEnabled()) {
      continue;
    }
    const int order = scope->sortOrder();
    // With orders 0, 10, 10 and stamps 3, 1, 2 the third scope wins: order 10 beats the newer
    // stamp 3, then stamp 2 beats 1.
    if (best == nullptr || order > bestOrder ||
        (order == bestOrder && scope->openedAt() > best->openedAt())) {
      best = scope;
      bestOrder = order;
    }
  }
  return best;
}

ENGINE_DESCRIBE(NavigationScope) {
  c.field(ENGINE_MEMBER(cancelButton_))
      .field(ENGINE_MEMBER(firstSelected_))
      .property(ENGINE_MEMBER(takesFocus), &NavigationScope::setTakesFocus);
}

}  // namespace engine
