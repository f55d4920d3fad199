/*
 * Reads a scene's JSON text into a ScenePlan, with each template placement expanded into its own
 * copy of objects, components and field values. Templates are compiled first, once each, into
 * bodies the plan keeps; the scene's objects are read next, and a placement copies a body into
 * fresh scopes and lays its own changes on top. References are resolved last, so an id may be used
 * before the object that has it is read. Mistakes go to the shared ErrorList and reading carries
 * on where it can, until an object or value limit is passed and the plan is cut short.
 */
#include "platform/content/detail/scene_reader.h"

#include <algorithm>
#include <functional>
#include <limits>

#include "platform/content/detail/animation_reader.h"
#include "platform/content/detail/json_text.h"
#include "platform/content/detail/suggest.h"
#include "platform/content/detail/value_reader.h"
#include "platform/scene/type_registry.h"

namespace eng::content {

namespace {

// Objects nested deeper than this (templates expanded) are refused: building recurses.
constexpr int kMaxObjectDepth = 100;

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Counts steps down to the deepest descendant, so an object without children has height 0.
// readInstance adds this to the depth of a placement to see how deep the copy would reach.
int treeHeight(const PlanObject& o) {
  int h = 0;
  for (auto& c : o.children) h = std::max(h, 1 + treeHeight(*c));
  return h;
}

// The object itself counts, so a leaf is 1. For a template this is what each copy is charged
// against the object limit.
size_t treeSize(const PlanObject& o) {
  size_t n = 1;
  for (auto& c : o.children) n += treeSize(*c);
  return n;
}

// An array held as items counts itself and every item, nested ones included: three plain items
// make 4.
size_t valueCount(const PendingValue& v) {
  size_t n = 1;
  for (auto& item : v.items) n += valueCount(item);
  return n;
}

size_t treeValues(const PlanObject& o) {
  size_t n = 0;
  for (auto& c : o.components)
    for (auto& f : c.fields) n += valueCount(f.value);
  for (auto& c : o.children) n += treeValues(*c);
  return n;
}

// Fills one plan from one read() call. The template table, the stack of templates being compiled
// and the two budgets carry over from method to method and are not reset. Templates keep
// JsonValues, so the JSON text has to outlive the reader.
class Reader {
 public:
  Reader(const TypeRegistry& types, PlanLimits limits, ErrorList& errors, ScenePlan& plan)
      : types_(types), errors_(errors), plan_(plan) {
    objects_.limit = limits.objects;
    values_.limit = limits.values;
  }

  void read(JsonValue root) {
    if (!root.isObject()) {
      errors_.add("", std::string("expected an object with \"objects\"") + ", got " + jsonKindName(root));
      return;
    }
    const JsonObject top = root.members();
    checkKeys(top, {"settings", "animations", "templates", "objects"}, std::string(), errors_);
    rootScope_ = newScope(nullptr);
    if (JsonValue s = top.find("settings")) readSettings(s, "/settings");
    if (JsonValue a = top.find("animations")) readAnimations(a, "/animations", plan_, errors_);

    if (JsonValue t = top.find("templates")) {
      if (!t.isObject()) {
        errors_.add("/templates", std::string("expected an object of templates by name, got ") + jsonKindName(t));
      } else {
        // Every template is entered before the first is compiled, so a body may place a template
        // whose name comes later.
        for (const JsonMember& m : t.members()) {
          Template& tp = templates_[std::string(m.key)];
          tp.name = std::string(m.key);
          tp.body = m.value;
          tp.where = pointerJoin("/templates", m.key);
        }
        plan_.templateCount = templates_.size();
        // Templates that nothing places are compiled too, so mistakes in their bodies are
        // reported. One already compiled through an earlier body returns at once.
        for (auto& [name, tp] : templates_) compile(tp, tp.where);
      }
    }

    JsonValue objects = top.find("objects");
    if (!objects) {
      errors_.add("", "a scene file needs \"objects\": [...]");
    } else if (!objects.isArray()) {
      errors_.add("/objects", std::string("expected an array of objects, got ") + jsonKindName(objects));
    } else {
      plan_.roots.reserve(objects.size());
      size_t i = 0;
      for (JsonValue item : objects.items()) {
        // The index moves on for refused entries as well, so paths keep matching the file even
        // when plan_.roots ends up shorter.
        auto o = readObject(item, pointerJoin("/objects", i++), rootScope_, 0);
        if (o) plan_.roots.push_back(std::move(o));
      }
    }

    // Has to wait until all roots are read: a reference may name an object further down the file,
    // and until now ids are still being registered.
    for (auto& r : plan_.roots) resolveTree(*r);
    // A template never placed still has its references checked, as if placed at the top.
    for (auto& [name, tp] : templates_)
      if (tp.uses == 0 && tp.compiled) {
        // A compiled body's scope has no parent, so it hangs under the root scope just for this
        // pass and ids missing in the template are looked for among the scene's own. A template
        // placed only inside another unused one has uses above 0 and is checked through the copy
        // in that body.
        tp.scope->parent = rootScope_;
        resolveTree(*tp.compiled);
        tp.scope->parent = nullptr;
      }
  }

 private:
  struct Template {
    std::string name;
    std::string where;
    JsonValue body;
    // Moves from Pending through Compiling to Done and never back. Meeting a template in the
    // Compiling state is how compile() notices that it places itself.
    enum class State { Pending, Compiling, Done } state = State::Pending;
    PlanObject* compiled = nullptr;  // null when the body could not be read
    Scope* scope = nullptr;
    std::vector<Scope*> ownedScopes;  // every scope made while compiling, its own first
    int height = 0;
    size_t objects = 0;  // what one copy makes, nested templates included
    size_t values = 0;
    // Copies made so far, those inside other templates' bodies included.
    size_t uses = 0;
  };

  // The plan owns each scope through its own pointer, so the raw pointers held by names and
  // references stay good while plan_.scopes grows. A scope made during compilation is also noted
  // with the innermost template being compiled, because readInstance must duplicate all of them
  // for each copy.
  Scope* newScope(Scope* parent) {
    plan_.scopes.push_back(std::make_unique<Scope>());
    Scope* s = plan_.scopes.back().get();
    s->parent = parent;
    if (!compiling_.empty()) compiling_.back()->ownedScopes.push_back(s);
    return s;
  }

  // Objects and field values are each counted against their limit before they are made.
  struct Budget {
    const char* unit;     // "objects"
    const char* overrun;  // "the scene expands to more than"
    size_t limit = 0;
    size_t used = 0;
  };

  // Counts `count` more against the budget. Once over, the plan is cut short and nothing
  // more is read or copied.
  bool reserve(Budget& budget, size_t count, std::string_view where, std::string_view templateName = {}) {
    // Subtracting from the limit avoids the overflow that used + count could have, and the min
    // keeps the result from going below 0. With limit 10 and used 8, a count of 2 passes and 3
    // does not.
    if (!plan_.overflowed && count <= budget.limit - std::min(budget.used, budget.limit)) {
      budget.used += count;
      return true;
    }
    // Only the first overrun is reported; once the flag is set, later calls fail without a
    // message.
    if (!plan_.overflowed)
      errors_.add(where, (templateName.empty() ? std::string()
                                               : "placing template " + inQuotes(templateName) + " here (" +
                                                     std::to_string(count) + " " + budget.unit + "): ") +
                             budget.overrun + " " + std::to_string(budget.limit) + " " + budget.unit);
    plan_.overflowed = true;
    return false;
  }

  // Null means the object limit is reached, and the caller has to give up on the entry.
  std::unique_ptr<PlanObject> newObject(const std::string& where) {
    if (!reserve(objects_, 1, where)) return nullptr;
    auto o = std::make_unique<PlanObject>();
    o->where = plan_.texts.keep(where);
    return o;
  }

  // The first object to claim an id in a scope keeps it. A later one gets an error and goes
  // without that name, but stays in the plan.
  void registerId(Scope* scope, const std::string& id, PlanObject* o, const std::string& where) {
    if (scope->ids.count(id)) {
      const auto first = scope->firstSeenAt.find(id);
      errors_.add(where, "duplicate id " + inQuotes(id) + " (first given at " +
                             std::string(first != scope->firstSeenAt.end() ? first->second : "") + ")");
      return;
    }
    const std::string_view kept = plan_.texts.keep(id);
    scope->ids.emplace(kept, o);
    scope->firstSeenAt.emplace(kept, plan_.texts.keep(where));
    // copyTree goes by this list to enter the same id, for the copied object, in the copy's
    // scopes.
    o->names.push_back(PlanName{scope, kept});
  }

  void readSettings(JsonValue settings, const std::string& where) {
    if (!settings.isObject()) {
      errors_.add(where, std::string("expected an object, got ") + jsonKindName(settings));
      return;
    }
    const JsonObject j = settings.members();
    checkKeys(j, {"seed", "gravity"}, where, errors_);
    if (JsonValue s = j.find("seed")) {
      // The second half lets "-0" through, which is a whole number but not Unsigned because of its
      // minus sign. "-3" and "7.0" are refused, and the seed then stays as it was.
      if (s.isUnsigned() || (s.isInteger() && s.integer() >= 0))
        plan_.settings.seed = s.unsignedInteger();
      else
        errors_.add(pointerJoin(where, "seed"), std::string("expected a whole number 0 or more, got ") + jsonKindName(s));
    }
    if (JsonValue g = j.find("gravity"))
      if (auto v = readVec3(g, JsonPath(where, "gravity"), errors_)) plan_.settings.gravity = *v;
  }

  // name, tag, active and the transform: shared by objects, instances and overrides.
  void readCommon(const JsonObject& j, PlanObject& o, const std::string& where) {
    // Only keys that are present and readable change the object. That is why one method serves
    // both a fresh object, which otherwise keeps its defaults, and a template copy, which
    // otherwise keeps the template's values.
    if (JsonValue v = j.find("name"))
      if (auto s = readString(v, JsonPath(where, "name"), errors_)) o.name = std::move(*s);
    if (JsonValue v = j.find("tag"))
      if (auto s = readString(v, JsonPath(where, "tag"), errors_)) o.tag = std::move(*s);
    if (JsonValue v = j.find("active"))
      if (auto b = readBool(v, JsonPath(where, "active"), errors_)) {
        // Relies on templateHolder being set already: readObject reads it first, and a copy brings
        // it along from the template. An explicit false is accepted on a holder.
        if (o.templateHolder && *b)
          errors_.add(pointerJoin(where, "active"), "a template holder is always inactive");
        else
          o.active = *b;
      }
    if (JsonValue v = j.find("position"))
      if (auto p = readVec3(v, JsonPath(where, "position"), errors_)) o.position = *p;
    if (JsonValue v = j.find("rotation"))
      if (auto q = readRotation(v, JsonPath(where, "rotation"), errors_)) o.rotation = *q;
    if (JsonValue v = j.find("scale"))
      if (auto s = readScale(v, JsonPath(where, "scale"), errors_)) o.scale = *s;
  }

  // Gives nullopt both for no id and for a bad one, but only the bad one adds an error. Either way
  // the caller carries on with an object that lacks the name.
  std::optional<std::string> readId(const JsonObject& j, const std::string& where) {
    JsonValue v = j.find("id");
    if (!v) return std::nullopt;
    if (!v.isString() || v.emptyString()) {
      errors_.add(pointerJoin(where, "id"), std::string("expected an id (a non-empty string), got ") + jsonKindName(v));
      return std::nullopt;
    }
    return v.string();
  }

  // Returns null when the entry yields no object. Children are read into the same scope as their
  // parent, so an id must be unique over the whole tree, not just among siblings; only a template
  // placement opens a new scope.
  std::unique_ptr<PlanObject> readObject(JsonValue entry, const std::string& where, Scope* scope, int depth) {
    if (plan_.overflowed) return nullptr;
    if (!entry.isObject()) {
      errors_.add(where, std::string("expected an object entry, got ") + jsonKindName(entry));
      return nullptr;
    }
    // Roots are at depth 0, so an object at depth 100 is still taken and one at 101 is refused
    // together with all below it.
    if (depth > kMaxObjectDepth) {
      errors_.add(where, "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
      return nullptr;
    }
    const JsonObject j = entry.members();
    // A placement takes another path with its own list of keys: it has no "components" or
    // "children", and changes inside the copy go through "overrides".
    if (j.contains("template")) return readInstance(j, where, scope, depth);
    checkKeys(j, {"id", "name", "tag", "active", "position", "rotation", "scale", "components", "children",
                  "templateHolder"},
              where, errors_);
    auto o = newObject(where);
    if (!o) return nullptr;
    // Read ahead of readCommon, which must know about the holder to refuse "active": true.
    if (JsonValue h = j.find("templateHolder"))
      if (auto b = readBool(h, JsonPath(where, "templateHolder"), errors_); b && *b) {
        o->templateHolder = true;
        o->active = false;
      }
    readCommon(j, *o, where);
    // Registered before the children are read, so if a child repeats its parent's id, the parent
    // keeps it and the child gets the error.
    if (auto id = readId(j, where)) registerId(scope, *id, o.get(), pointerJoin(where, "id"));
    if (JsonValue cs = j.find("components")) {
      const std::string at = pointerJoin(where, "components");
      if (!cs.isArray()) {
        errors_.add(at, std::string("expected an array of components, got ") + jsonKindName(cs));
      } else {
        size_t i = 0;
        for (JsonValue item : cs.items())
          if (auto c = readComponent(item, pointerJoin(at, i++), scope)) o->components.push_back(std::move(*c));
      }
    }
    if (JsonValue ch = j.find("children")) {
      const std::string at = pointerJoin(where, "children");
      if (!ch.isArray()) {
        errors_.add(at, std::string("expected an array of objects, got ") + jsonKindName(ch));
      } else {
        o->children.reserve(ch.size());
        size_t i = 0;
        for (JsonValue item : ch.items())
          if (auto c = readObject(item, pointerJoin(at, i++), scope, depth + 1)) o->children.push_back(std::move(c));
      }
    }
    return o;
  }

  // Gives nullopt only when there is no usable type. Mistakes in the body leave the component in
  // the plan, marked tainted where a field is at fault.
  std::optional<PlanComponent> readComponent(JsonValue entry, const std::string& where, Scope* scope) {
    if (!entry.isObject()) {
      errors_.add(where, std::string("expected a component {\"type\": \"TypeName\", \"fields\": {...}}, got ") +
                             jsonKindName(entry));
      return std::nullopt;
    }
    const JsonObject j = entry.members();
    checkKeys(j, {"type", "enabled", "fields"}, where, errors_);
    JsonValue t = j.find("type");
    if (!t) {
      errors_.add(where, "a component needs a \"type\"");
      return std::nullopt;
    }
    auto typeName = readString(t, JsonPath(where, "type"), errors_);
    if (!typeName) return std::nullopt;
    const TypeInfo* type = types_.find(*typeName);
    if (!type) {
      // Only types that can be created are offered as suggestions; naming an abstract one has its
      // own message below.
      std::vector<std::string_view> names;
      for (const TypeInfo* t : types_.all())
        if (t->create) names.push_back(t->name);
      errors_.add(pointerJoin(where, "type"), "unknown component type " + inQuotes(*typeName) + didYouMean(*typeName, names));
      return std::nullopt;
    }
    if (!type->create) {
      errors_.add(pointerJoin(where, "type"), inQuotes(*typeName) + " cannot be created (it is an abstract base)");
      return std::nullopt;
    }
    PlanComponent c;
    c.type = type;
    c.where = plan_.texts.keep(where);
    // Needs c.type set, since field names are looked up in it.
    readComponentBody(j, c, where, scope);
    return c;
  }

  // "enabled" and "fields", for component entries and component overrides alike.
  void readComponentBody(const JsonObject& j, PlanComponent& c, const std::string& where, Scope* scope) {
    // For an override, c already holds the template's values, and what the patch leaves out stays
    // as it is. The scope is then the instance's, so ids in the new values are looked up inside
    // the copy first and then outward from the placement.
    if (JsonValue e = j.find("enabled"))
      if (auto b = readBool(e, JsonPath(where, "enabled"), errors_)) c.enabled = *b;
    JsonValue fields = j.find("fields");
    if (!fields) return;
    const std::string at = pointerJoin(where, "fields");
    if (!fields.isObject()) {
      errors_.add(at, std::string("expected an object of field values by name, got ") + jsonKindName(fields));
      return;
    }
    ValueContext ctx{types_, errors_, scope, plan_.texts};
    const JsonObject members = fields.members();
    if (c.fields.empty()) c.fields.reserve(members.size());
    for (const JsonMember& m : members) {
      // Kept with the plan because PlanField::where is only a view of it.
      const std::string_view fieldAt = plan_.texts.keepJoined(at, m.key);
      const FieldInfo* f = c.type->field(m.key);
      if (!f) {
        std::vector<std::string_view> names;
        for (const FieldInfo* known : c.type->allFields()) names.push_back(known->name);
        errors_.add(fieldAt, c.type->name + " has no field " + inQuotes(m.key) + didYouMean(m.key, names));
        c.tainted = true;
        continue;
      }
      // Counted from the JSON before the value is read, so a long array costs nothing first.
      if (!reserve(values_, m.value.isArray() ? 1 + m.value.size() : 1, fieldAt)) return;
      // An override replaces the template's value for the same field instead of adding a second
      // one. The replaced value is not taken off the budget again.
      if (auto v = readFieldValue(m.value, *f, JsonPath(fieldAt), ctx))
        c.setField(PlanField{f, std::move(*v), fieldAt});
      else
        c.tainted = true;
    }
  }

  // --- templates -------------------------------------------------------------------------

  bool compile(Template& t, const std::string& usedAt) {
    // Done without a compiled body means an earlier attempt failed and has reported why, so
    // further placements get false and no new error.
    if (t.state == Template::State::Done) return t.compiled != nullptr;
    if (t.state == Template::State::Compiling) {
      // Names the cycle without the templates that merely lead to it. With a, b and c on the stack
      // and c placing b, the loop skips a, collects "b -> c -> ", and the message ends in "(b -> c
      // -> b)".
      std::string chain;
      bool inCycle = false;
      for (Template* c : compiling_) {
        if (c == &t) inCycle = true;
        if (inCycle) chain += c->name + " -> ";
      }
      errors_.add(usedAt, "template " + inQuotes(t.name) + " places itself (" + chain + t.name + ")");
      return false;
    }
    t.state = Template::State::Compiling;
    // Must come before newScope, which records the scope with the template on top of the stack.
    compiling_.push_back(&t);
    // No parent yet, as the body belongs to no particular place; each copy gets its outer scope in
    // readInstance.
    t.scope = newScope(nullptr);
    // May come back to compile() for templates placed in this body, so those are finished, and
    // their copies already part of the body, before it is measured below.
    auto body = readObject(t.body, t.where, t.scope, 0);
    compiling_.pop_back();
    t.state = Template::State::Done;
    if (!body) return false;
    t.height = treeHeight(*body);
    // Reading the body has charged these objects once already; each placement charges them again
    // for its copy.
    t.objects = treeSize(*body);
    t.values = treeValues(*body);
    t.compiled = body.get();
    plan_.templateBodies.push_back(std::move(body));
    return true;
  }

  // Makes one placement: the template's body is copied, then the keys of the placement are laid
  // over the root, then the overrides. The overrides come last, so with "name": "A" at the
  // placement and "name": "B" under the override path "", the root is called "B".
  std::unique_ptr<PlanObject> readInstance(const JsonObject& j, const std::string& where, Scope* scope, int depth) {
    checkKeys(j, {"template", "id", "name", "tag", "active", "position", "rotation", "scale", "overrides"}, where,
              errors_);
    const std::string templateAt = pointerJoin(where, "template");
    auto name = readString(j.find("template"), templateAt, errors_);
    if (!name) return nullptr;
    auto found = templates_.find(*name);
    if (found == templates_.end()) {
      std::vector<std::string_view> names;
      for (auto& [known, tp] : templates_) names.push_back(known);
      errors_.add(templateAt, "unknown template " + inQuotes(*name) + didYouMean(*name, names));
      return nullptr;
    }
    Template& t = found->second;
    // During the template pass a body may place a template that is still Pending, which is
    // compiled here on demand.
    if (!compile(t, templateAt)) return nullptr;
    // Checked before copying. A template of height 2 placed at depth 98 reaches 100 and is taken;
    // one of height 3 would reach 101.
    if (depth + t.height > kMaxObjectDepth) {
      errors_.add(where, "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
      return nullptr;
    }
    // Every object of the copy is counted before any of it (or its scopes) is made, so that
    // templates placing each other many times over are refused at once.
    if (!reserve(objects_, t.objects, where, t.name) || !reserve(values_, t.values, where, t.name)) return nullptr;
    ++t.uses;

    // The instance gets its own copy of every scope in the template, so that ids inside
    // it name its own objects; the outermost looks further out to where it is placed.
    Scope* instanceScope = newScope(scope);
    // Maps each scope of the template to its twin in this copy. Say A places B: A's body owns its
    // own scope and one for that B, whose parent is A's. A copy of A makes two new scopes, linked
    // to each other in the same way.
    std::map<const Scope*, Scope*> scopes;
    scopes[t.scope] = instanceScope;
    // Scopes of placements inside the body are in ownedScopes as well. Their twins start without a
    // parent, because the parent's twin may not exist yet; the next loop links them.
    for (Scope* s : t.ownedScopes)
      if (s != t.scope) scopes[s] = newScope(nullptr);
    for (auto& [from, to] : scopes)
      if (from != t.scope) {
        auto p = scopes.find(from->parent);
        to->parent = p != scopes.end() ? p->second : instanceScope;
      }
    auto root = copyTree(*t.compiled, scopes, where);
    // Only the root points at the placement. Objects below it keep their paths in the template's
    // text, as do the components.
    root->where = plan_.texts.keep(where);

    readCommon(j, *root, where);
    if (auto id = readId(j, where)) registerId(scope, *id, root.get(), pointerJoin(where, "id"));
    // An id given at the placement names the instance outside; the template's own root id
    // keeps naming it inside.
    if (JsonValue ov = j.find("overrides")) applyOverrides(ov, *root, pointerJoin(where, "overrides"), instanceScope);
    return root;
  }

  // Duplicates a body for one placement and only reads src, so one body serves any number of
  // copies. The copies differ from it in the scopes that their names and references point to.
  std::unique_ptr<PlanObject> copyTree(const PlanObject& src, const std::map<const Scope*, Scope*>& scopes,
                                       const std::string& where) {
    auto o = std::make_unique<PlanObject>();  // counted with the whole copy
    o->name = src.name;
    o->tag = src.tag;
    o->active = src.active;
    o->templateHolder = src.templateHolder;
    o->position = src.position;
    o->rotation = src.rotation;
    o->scale = src.scale;
    o->where = src.where;
    for (const PlanName& n : src.names) {
      // Every name given inside the template lives in one of its scopes, which the copy has
      // anew. Nothing registers an id in a copy's scopes afterwards, so they need no record of
      // where each id was first given.
      auto s = scopes.find(n.scope);
      if (s == scopes.end()) continue;
      s->second->ids.emplace(n.id, o.get());
      o->names.push_back(PlanName{s->second, n.id});
    }
    o->components = src.components;
    for (auto& c : o->components)
      for (auto& f : c.fields) remapScopes(f.value, scopes);
    o->children.reserve(src.children.size());
    for (auto& ch : src.children) o->children.push_back(copyTree(*ch, scopes, where));
    return o;
  }

  // Points references at the copy's scopes, so that an id finds the copy's object and not the one
  // in the body. This works because copies are made before anything is resolved; a resolved
  // reference would bring the body's object along.
  static void remapScopes(PendingValue& v, const std::map<const Scope*, Scope*>& scopes) {
    if (v.kind == PendingValue::Kind::Ref) {
      auto s = scopes.find(v.ref.scope);
      if (s != scopes.end()) v.ref.scope = s->second;
    }
    for (auto& item : v.items) remapScopes(item, scopes);
  }

  // Indexes count children as they stand after expansion, nested placements included. Patches
  // neither add nor remove children, so one override cannot shift the path of another.
  void applyOverrides(JsonValue j, PlanObject& root, const std::string& where, Scope* scope) {
    if (!j.isObject()) {
      errors_.add(where, std::string("expected an object of changes by child path (\"\" for the instance itself), got ") +
                             jsonKindName(j));
      return;
    }
    for (const JsonMember& m : j.members()) {
      const std::string at = pointerJoin(where, m.key);
      auto path = parseChildPath(m.key);
      if (!path) {
        errors_.add(at, inQuotes(m.key) + " is not a child path such as \"27\" or \"2/0\" (\"\" for the instance)");
        continue;
      }
      PlanObject* target = &root;
      // Path "2/0" goes to the third child and then to its first; the empty path takes no step and
      // stays at the root. A missing child sets target to null, which ends the loop and skips the
      // patch.
      for (size_t step = 0; step < path->size() && target; ++step) {
        const size_t index = (*path)[step];
        if (index >= target->children.size()) {
          errors_.add(at, "no child " + std::to_string(index) + " under " + inQuotes(target->name) + " (it has " +
                              std::to_string(target->children.size()) + ")");
          target = nullptr;
        } else {
          target = target->children[index].get();
        }
      }
      if (target) applyPatch(m.value, *target, at, scope);
    }
  }

  // Changes what the copy already has. There is no way here to add a component or child, or to
  // give an id.
  void applyPatch(JsonValue patch, PlanObject& o, const std::string& where, Scope* scope) {
    if (!patch.isObject()) {
      errors_.add(where, std::string("expected an object of changes, got ") + jsonKindName(patch));
      return;
    }
    const JsonObject j = patch.members();
    checkKeys(j, {"name", "tag", "active", "position", "rotation", "scale", "components"}, where, errors_);
    readCommon(j, o, where);
    JsonValue cs = j.find("components");
    if (!cs) return;
    const std::string at = pointerJoin(where, "components");
    if (!cs.isObject()) {
      errors_.add(at, std::string("expected an object of component changes by type (\"Type\" or \"Type#1\"), got ") +
                          jsonKindName(cs));
      return;
    }
    for (const JsonMember& m : cs.members()) {
      const std::string compAt = pointerJoin(at, m.key);
      // "Type" is the first component of that type on the object, "Type#1" the second.
      std::string typeName(m.key);
      size_t nth = 0;
      if (auto hash = typeName.find('#'); hash != std::string::npos) {
        auto n = parseChildPath(std::string_view(typeName).substr(hash + 1));
        // Exactly one index is wanted, so "Type#1/2" is refused although it holds a valid child
        // path.
        if (!n || n->size() != 1) {
          errors_.add(compAt, inQuotes(m.key) + " is not a component type with an index such as \"Type#1\"");
          continue;
        }
        nth = (*n)[0];
        typeName.resize(hash);
      }
      PlanComponent* target = nullptr;
      size_t seen = 0;
      // seen goes up only on a name match, so other types do not count. With components A, B, A
      // and key "A#1", the first A takes seen to 1, B is passed over and the second A is the
      // target. If none fits, seen is how many there are, for the message. Names must be equal
      // here, whereas resolve() matches through isA().
      for (auto& c : o.components)
        if (c.type->name == typeName && seen++ == nth) {
          target = &c;
          break;
        }
      if (!target) {
        errors_.add(compAt, inQuotes(o.name) + " has no " +
                                (nth ? "component " + std::to_string(nth) + " of type " : std::string()) +
                                inQuotes(typeName) + (nth ? " (it has " + std::to_string(seen) + ")" : std::string()));
        continue;
      }
      if (!m.value.isObject()) {
        errors_.add(compAt, std::string("expected {\"enabled\": ..., \"fields\": {...}}, got ") + jsonKindName(m.value));
        continue;
      }
      const JsonObject body = m.value.members();
      checkKeys(body, {"enabled", "fields"}, compAt, errors_);
      readComponentBody(body, *target, compAt, scope);
    }
  }

  // --- references ------------------------------------------------------------------------

  void resolveTree(PlanObject& o) {
    // The loop goes on after a failure, so every bad reference is reported and not just the first.
    for (auto& c : o.components)
      for (auto& f : c.fields)
        if (!resolveValue(f.value)) c.tainted = true;
    for (auto& ch : o.children) resolveTree(*ch);
  }

  bool resolveValue(PendingValue& v) {
    bool ok = true;
    if (v.kind == PendingValue::Kind::Ref) {
      resolve(v.ref);
      ok = v.ref.object != nullptr;
    }
    // The call stands left of && so that it runs even when an earlier item failed; the other way
    // round, later items would be left unresolved and unreported.
    for (auto& item : v.items) ok = resolveValue(item) && ok;
    return ok;
  }

  // Finds the object by id, walks down childPath, then picks the component if one is asked for.
  // r.object is set only at the very end, so it stays null after any failure, which is what
  // resolveValue tests.
  void resolve(PlanRef& r) {
    PlanObject* target = nullptr;
    // The innermost scope that has the id wins, so an id inside a template hides the same id
    // outside it.
    for (Scope* s = r.scope; s && !target; s = s->parent) {
      auto it = s->ids.find(r.id);
      if (it != s->ids.end()) target = it->second;
    }
    if (!target) {
      errors_.add(r.where, "no object with id " + inQuotes(r.id));
      return;
    }
    for (size_t index : r.childPath) {
      if (index >= target->children.size()) {
        errors_.add(r.where, "no child " + std::to_string(index) + " under " + inQuotes(target->name) + " (it has " +
                                 std::to_string(target->children.size()) + ")");
        return;
      }
      target = target->children[index].get();
    }
    if (r.component) {
      size_t seen = 0;
      bool found = false;
      // componentIndex is the place among all components, while r.index counts only those of the
      // type. For A, B, A, with B unrelated to A, index 1 of type A gives componentIndex 2.
      for (size_t i = 0; i < target->components.size(); ++i)
        if (target->components[i].type->isA(r.type) && seen++ == r.index) {
          r.componentIndex = i;
          found = true;
          break;
        }
      if (!found) {
        errors_.add(r.where, inQuotes(target->name) + " has no " +
                                 (r.index ? "component " + std::to_string(r.index) + " of type " : std::string()) +
                                 std::string(r.type) + (r.index ? " (it has " + std::to_string(seen) + ")" : std::string()));
        return;
      }
    }
    r.object = target;
  }

  const TypeRegistry& types_;
  ErrorList& errors_;
  ScenePlan& plan_;
  Scope* rootScope_ = nullptr;
  // compiling_ and compile() hold pointers and references to entries, which a std::map leaves in
  // place.
  std::map<std::string, Template, std::less<>> templates_;
  // The innermost template is last.
  std::vector<Template*> compiling_;
  Budget objects_{"objects", "the scene expands to more than"};
  Budget values_{"field values", "the scene holds more than"};
};

// Adds to both totals without clearing them, so callers start from 0 and can sum over several
// roots.
void countTree(const PlanObject& o, size_t& objects, size_t& components) {
  ++objects;
  components += o.components.size();
  for (auto& c : o.children) countTree(*c, objects, components);
}

}  // namespace

// A text that does not parse gives an empty plan. json stays alive until the reader is done with
// it; the ids and paths in the returned plan are views of the plan's own texts.
ScenePlan readScenePlan(std::string_view text, const TypeRegistry& registry, PlanLimits limits, ErrorList& errors) {
  ScenePlan plan;
  auto json = parseSceneJson(text, errors);
  if (!json) return plan;
  Reader reader(registry, limits, errors, plan);
  reader.read(json->root());
  return plan;
}

// Counts the expanded scene: every placed copy is included, the compiled template bodies are not.
size_t countObjects(const ScenePlan& plan) {
  size_t objects = 0, components = 0;
  for (auto& r : plan.roots) countTree(*r, objects, components);
  return objects;
}

size_t countComponents(const ScenePlan& plan) {
  size_t objects = 0, components = 0;
  for (auto& r : plan.roots) countTree(*r, objects, components);
  return components;
}

}  // namespace eng::content
