/*
 * Draws the registered canvases, finds the graphic under a screen point and routes pointer events
 * to receivers. Drawing and hit testing walk the same trees in opposite directions, so the graphic
 * drawn last is tried first. Subtrees with an active SortingOverride are taken out of the normal
 * walk and handled above the rest of their own canvas. A press is remembered in presses_ from Down
 * to Up, so later events of that pointer reach the same receiver wherever it moves. Positions come
 * from the last layout, so layout has to be updated before a raycast.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/NullPainter.h"
#include "engine/ui/PointerReceiver.h"
#include "engine/ui/SortingOverride.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElement.h"

namespace Engine {

namespace {

CanvasGroup* ActiveGroup(const GameObject& go) {
    CanvasGroup* g = go.GetComponent<CanvasGroup>();
    return g && g->IsActiveAndEnabled() ? g : nullptr;
}

bool Lifted(const GameObject& go) {
    const SortingOverride* o = go.GetComponent<SortingOverride>();
    return o && o->IsActiveAndEnabled();
}

// A lifted subtree met in a canvas's walk, with the alpha it inherits there.
struct LiftedNode {
    GameObject* go;
    float alpha;
};

// `lifted` is the list to fill on the first pass over a canvas. On the second pass it is null, so
// a lifted node is drawn instead of queued again, and overrides nested inside it are drawn in
// place.
void DrawNode(GameObject& go, float alpha, UIPainter& painter, std::vector<LiftedNode>* lifted) {
    if (!go.ActiveInHierarchy()) return;
    const UIElement* e = go.GetComponent<UIElement>();
    if (!e) return;
    if (lifted && Lifted(go)) {
        // Queued before its own group is applied, so the second pass multiplies that alpha in
        // exactly once.
        lifted->push_back({&go, alpha});
        return;
    }
    // Groups of 0.5 and 0.5 above each other leave 0.25 for what is below both.
    if (const CanvasGroup* g = ActiveGroup(go)) alpha *= g->Alpha();
    // Alpha only multiplies down the tree: nothing below a fully faded element shows.
    if (alpha <= 0.0f) return;
    bool boxReady = false;
    UIBox box;
    UIDrawState state;
    for (const auto& c : go.Components()) {
        const auto* graphic = dynamic_cast<const Graphic*>(c.get());
        if (!graphic || !graphic->IsActiveAndEnabled()) continue;
        // Box and state are shared by the graphics of one object and worked out at the first
        // active one, so an object that draws nothing skips the work.
        if (!boxReady) {
            box = e->ScreenBox();
            state.alpha = alpha;
            // Only the y scale counts, so squashing an element along x does not change it.
            state.pixelScale = std::fabs(go.GetTransform().LossyScale().y);
            if (const Button* b = go.GetComponent<Button>(); b && b->IsActiveAndEnabled()) {
                bool groupsAllow = true;
                // One group that is not interactable, on the object or anywhere above it, is
                // enough to show the button as disabled. CanInteract applies the same rule to
                // input.
                for (const Transform* t = &go.GetTransform(); t && groupsAllow; t = t->Parent())
                    if (const CanvasGroup* g = ActiveGroup(t->GetGameObject()))
                        groupsAllow = g->Interactable();
                if (!b->Interactable() || !groupsAllow) state.tint = b->DisabledTint();
            }
            boxReady = true;
        }
        graphic->Draw(painter, box, state);
    }
    // Painters only draw, so the tree cannot change under this walk.
    for (Transform* child : go.GetTransform().Children())
        DrawNode(child->GetGameObject(), alpha, painter, lifted);
}

// The lifted subtrees under `go` (not inside one another), in drawing order.
void CollectLifted(GameObject& go, std::vector<GameObject*>& out) {
    if (!go.ActiveInHierarchy()) return;
    // Stops at the outermost override: whatever is nested in it belongs to its subtree.
    if (Lifted(go)) {
        out.push_back(&go);
        return;
    }
    for (Transform* child : go.GetTransform().Children()) CollectLifted(child->GetGameObject(), out);
}

// The object must have a SortingOverride; callers pass only objects that Lifted accepted.
int LiftOrder(const GameObject* go) {
    return go->GetComponent<SortingOverride>()->order;
}

// Runs DrawNode's order backwards: children from last to first, then the object's own graphics
// from last to first. Parent rectangles do not limit the search, so a child reaching outside its
// parent can still be hit. Alpha is not looked at either, so a faded element is hit like a visible
// one.
Graphic* RaycastNode(GameObject& go, Vector2 screen, bool skipLifted) {
    if (!go.ActiveInHierarchy()) return nullptr;
    const UIElement* e = go.GetComponent<UIElement>();
    if (!e) return nullptr;
    if (skipLifted && Lifted(go)) return nullptr;
    // Turns away the whole subtree in this walk, not just the group's own object.
    if (const CanvasGroup* g = ActiveGroup(go); g && !g->BlocksRaycasts()) return nullptr;
    const auto& children = go.GetTransform().Children();
    for (size_t i = children.size(); i-- > 0;)
        if (Graphic* hit = RaycastNode(children[i]->GetGameObject(), screen, skipLifted)) return hit;
    const auto& components = go.Components();
    for (size_t i = components.size(); i-- > 0;) {
        auto* graphic = dynamic_cast<Graphic*>(components[i].get());
        if (graphic && graphic->IsActiveAndEnabled() && graphic->RaycastTarget() &&
            e->ContainsScreenPoint(screen))
            return graphic;
    }
    return nullptr;
}

// Searches depth first for an object called `name`, then follows `rest` from there. If the rest
// does not lead to an element, the search goes on with the children, so a later object of the same
// name can still match. Inactive objects are found too.
UIElement* FindByName(GameObject& go, std::string_view name, const std::vector<std::string_view>& rest) {
    if (go.Name() == name) {
        Transform* t = &go.GetTransform();
        for (std::string_view part : rest) {
            t = t->Find(part);
            if (!t) break;
        }
        if (t)
            if (auto* e = t->GetGameObject().GetComponent<UIElement>()) return e;
    }
    for (Transform* child : go.GetTransform().Children())
        if (UIElement* e = FindByName(child->GetGameObject(), name, rest)) return e;
    return nullptr;
}

}  // namespace

// Creates the system on first use, so a world has one only once something asks for it.
UISystem& UISystem::Of(World& world) {
    if (auto* s = world.GetService<UISystem>()) return *s;
    return world.AddService(std::make_unique<UISystem>(world));
}

UISystem::UISystem(World& world) : world_(world) {
    handler_ = world_.GetInput().AddPointerHandler(PointerPriority,
                                                   [this](const PointerEvent& e) { return OnPointer(e); });
}

UISystem::~UISystem() {
    // The handler captures `this`, so it has to be gone before the object is.
    world_.GetInput().RemovePointerHandler(handler_);
}

void UISystem::AddCanvas(Canvas* canvas) {
    // A canvas registered twice would be drawn twice.
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
}

void UISystem::RemoveCanvas(Canvas* canvas) {
    std::erase(canvases_, canvas);
}

// Back to front. Equal sorting orders keep their registration order, so the later canvas ends up
// on top. The result is a copy, so callers can loop over it while canvases_ changes.
std::vector<Canvas*> UISystem::Canvases() const {
    std::vector<Canvas*> out = canvases_;
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
    return out;
}

void UISystem::UpdateLayout() {
    for (Canvas* c : canvases_) c->UpdateLayout();
}

// Goes through the canvases front to back. Lifting works only within a canvas: a lifted element of
// a lower canvas still loses to a plain one of a higher canvas.
Graphic* UISystem::Raycast(Vector2 screen) {
    std::vector<Canvas*> order = Canvases();
    for (size_t i = order.size(); i-- > 0;) {
        std::vector<GameObject*> lifted;
        CollectLifted(order[i]->GetGameObject(), lifted);
        std::stable_sort(lifted.begin(), lifted.end(),
                         [](const GameObject* a, const GameObject* b) { return LiftOrder(a) < LiftOrder(b); });
        for (size_t k = lifted.size(); k-- > 0;)
            if (Graphic* hit = RaycastNode(*lifted[k], screen, false)) return hit;
        if (Graphic* hit = RaycastNode(order[i]->GetGameObject(), screen, true)) return hit;
    }
    return nullptr;
}

void UISystem::Draw(UIPainter& painter) {
    for (Canvas* c : Canvases()) {
        c->UpdateLayout();
        std::vector<LiftedNode> lifted;
        DrawNode(c->GetGameObject(), 1.0f, painter, &lifted);
        std::stable_sort(lifted.begin(), lifted.end(), [](const LiftedNode& a, const LiftedNode& b) {
            return LiftOrder(a.go) < LiftOrder(b.go);
        });
        // Drawn after the rest of the canvas, starting from the alpha inherited where the node was
        // met.
        for (const LiftedNode& n : lifted) DrawNode(*n.go, n.alpha, painter, nullptr);
    }
}

UIPainter& UISystem::Metrics() {
    if (metrics_) return *metrics_;
    // Built on first need and kept, so text can be measured when no other painter is set.
    if (!fallbackMetrics_) fallbackMetrics_ = std::make_unique<NullPainter>();
    return *fallbackMetrics_;
}

// Climbs from the graphic to the nearest object with an active receiver, so a press on a button's
// label reaches the button. The canvas object itself is still checked, but nothing above it.
// `component` is written only when a receiver is found, and is the same object seen as a
// Component.
PointerReceiver* UISystem::ReceiverFor(const Graphic& graphic, Component** component) {
    for (const Transform* t = &graphic.GetTransform(); t; t = t->Parent()) {
        const GameObject& go = t->GetGameObject();
        for (const auto& c : go.Components()) {
            auto* r = dynamic_cast<PointerReceiver*>(c.get());
            if (r && c->IsActiveAndEnabled()) {
                *component = c.get();
                return r;
            }
        }
        if (go.GetComponent<Canvas>()) break;
    }
    return nullptr;
}

// Ancestors are checked up to the root of the transform tree, so one blocking group turns off
// everything below it.
bool UISystem::CanInteract(const Component& component, const PointerReceiver& receiver) {
    if (!receiver.Interactable() || !component.IsActiveAndEnabled()) return false;
    for (const Transform* t = &component.GetTransform(); t; t = t->Parent())
        if (const CanvasGroup* g = ActiveGroup(t->GetGameObject()); g && !g->Interactable()) return false;
    return true;
}

bool UISystem::OnPointer(const PointerEvent& e) {
    if (e.phase == PointerPhase::Down) {
        UpdateLayout();
        Graphic* hit = Raycast(e.screen);
        if (!hit) return false;
        Component* component = nullptr;
        PointerReceiver* receiver = ReceiverFor(*hit, &component);
        if (receiver && CanInteract(*component, *receiver)) {
            // Keeps at most one press per pointer, even when an earlier one never got its Up.
            std::erase_if(presses_, [&](const Press& p) { return p.pointerId == e.pointerId; });
            // Recorded before the call, so a receiver that is forgotten during OnPointerDown is
            // really dropped.
            presses_.push_back({e.pointerId, component, receiver});
            receiver->OnPointerDown(e);
        }
        return true;  // taken even when nothing reacts: the element blocks what is below it
    }
    auto it = std::find_if(presses_.begin(), presses_.end(),
                           [&](const Press& p) { return p.pointerId == e.pointerId; });
    // No receiver took this pointer's press, or it has been forgotten since.
    if (it == presses_.end()) return true;
    // A copy, because the entry may be erased here or by Forget during the calls below, which
    // would leave the iterator dangling.
    Press press = *it;
    // Leave the list before calling out: a click may close the screen and disable the receiver.
    if (e.phase == PointerPhase::Up) presses_.erase(it);
    UpdateLayout();
    bool over = false;
    if (Graphic* hit = Raycast(e.screen)) {
        Component* component = nullptr;
        // The left side runs first and fills `component`. When it finds no receiver the comparison
        // fails, so CanInteract does not see a null component.
        over = ReceiverFor(*hit, &component) == press.receiver && CanInteract(*component, *press.receiver);
    }
    if (e.phase == PointerPhase::Up)
        press.receiver->OnPointerUp(e, over);
    else
        press.receiver->OnPointerMove(e, over);
    return true;
}

// Presses hold plain pointers, so a receiver must be dropped here before it is destroyed; its
// later Move and Up events then reach nobody.
void UISystem::Forget(PointerReceiver* receiver) {
    std::erase_if(presses_, [&](const Press& p) { return p.receiver == receiver; });
}

UIElement* UISystem::Find(std::string_view path) const {
    std::vector<std::string_view> parts;
    size_t start = 0;
    // For "Shop//Buy" the parts are "Shop" and "Buy": empty pieces are skipped, so leading,
    // doubled and trailing slashes do no harm. The parts are views into `path`.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        if (slash > start) parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    if (parts.empty()) return nullptr;
    std::vector<std::string_view> rest(parts.begin() + 1, parts.end());
    // Searched from the back canvas to the front one, so with equal names the back one is found.
    for (Canvas* c : Canvases())
        if (UIElement* e = FindByName(c->GetGameObject(), parts.front(), rest)) return e;
    return nullptr;
}

// Sends a Down and an Up at the element's centre through the normal input path, so whatever lies
// on top there receives them. True means that the events were sent, not that something reacted.
bool UISystem::Click(std::string_view path) {
    UIElement* e = Find(path);
    if (!e) {
        Log::Warn("Click: no interface element \"{}\"", path);
        return false;
    }
    if (!e->GetGameObject().ActiveInHierarchy()) {
        Log::Warn("Click: \"{}\" is not shown", path);
        return false;
    }
    // ScreenCenter reads the transform, so a pending layout change has to be applied first.
    UpdateLayout();
    Vector2 at = e->ScreenCenter();
    world_.GetInput().PointerDown(ClickPointerId, at);
    world_.GetInput().PointerUp(ClickPointerId, at);
    return true;
}

Text* UISystem::FindText(std::string_view path) const {
    UIElement* e = Find(path);
    if (!e) return nullptr;
    // The element's own text wins over one further down, such as a button's label.
    if (Text* t = e->GetGameObject().GetComponent<Text>()) return t;
    return e->GetGameObject().GetComponentInChildren<Text>(false);
}

std::string UISystem::TextOf(std::string_view path) const {
    const Text* t = FindText(path);
    // An empty string can mean an empty text as well as a missing one.
    return t ? t->GetText() : std::string();
}

// Looks at active flags only: an element that is faded out, covered or off the screen still counts
// as shown.
bool UISystem::IsShown(std::string_view path) const {
    const UIElement* e = Find(path);
    return e && e->GetGameObject().ActiveInHierarchy();
}

void DrawCanvas(World& world, UIPainter& painter) {
    // Uses GetService and not Of, so drawing a world without an interface does not create one.
    if (auto* ui = world.GetService<UISystem>()) ui->Draw(painter);
}

}  // namespace Engine
