/*
 * Turns one JSON state answer into the plain structs the bot reads. WorldView::read() fills a
 * fresh view section by section through the small helpers, so nothing carries over from an earlier
 * answer. Sites and tiles come out as the same Purchase type, so code that pays need not know
 * their different keys.
 */
#include "app/headless/bot/world_view.h"

#include <cmath>

namespace bot {

double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.z - b.z); }

namespace {

// Keeps the first and third numbers of a position and drops the second. A shorter list gives the
// origin, which a caller can't tell from a real position at 0, 0.
Point ground(const JsonValue& position) {
  const auto& p = position.items();
  if (p.size() < 3) return {};
  return {p[0].number(), p[2].number()};
}

Amounts amounts(const JsonValue& o) {
  Amounts a{};
  for (size_t i = 0; i < kWalletCount; ++i) a[i] = o[kWalletNames[i]].integer();
  return a;
}

std::vector<Purchase> purchases(const JsonValue& list, bool tile) {
  std::vector<Purchase> out;
  for (const JsonValue& e : list.items()) {
    Purchase p;
    p.path = e["path"].text();
    p.name = e["name"].text();
    p.tile = tile;
    p.done = e[tile ? "open" : "finished"].boolean();
    // Uses done from the line above, so that one must be set first. A tile that is unlocked but
    // already open is not payable; a site's own flag is taken as it stands.
    p.payable = tile ? e["unlocked"].boolean() && !p.done : e["payable"].boolean();
    p.zone = e["zone"].text();
    p.remaining = amounts(e["remaining"]);
    p.check = amounts(e["check"]);
    out.push_back(std::move(p));
  }
  return out;
}

}  // namespace

WorldView WorldView::read(const JsonValue& s) {
  WorldView v;
  v.t = s["t"].number();
  v.inPlay = s["Loading"].boolean();
  v.wallets = amounts(s["wallets"]);
  v.player = ground(s["player"]["position"]);
  v.sites = purchases(s["sites"], false);
  v.tiles = purchases(s["tiles"], true);
  for (const JsonValue& n : s["nodes"].items())
    v.nodes.push_back(
        {n["path"].text(), n["kind"].text() == "stone", ground(n["position"]), n["progress"].integer()});
  for (const JsonValue& p : s["producers"].items())
    v.producers.push_back({p["path"].text(), p["value"].number(), p["stock"].number()});
  for (const JsonValue& e : s["exchangers"].items())
    v.exchangers.push_back({e["path"].text(), e["kind"].text() == "efir", e["working"].boolean(), e["koef"].integer(1)});
  for (const JsonValue& u : s["upgrades"].items())
    v.upgrades.push_back({u["index"].integer(), u["name"].text(), u["level"].integer(), u["cost"].integer(),
                          u["currency"].text() == "Efir", u["interactable"].boolean(), u["button"].text()});
  // The path stays empty until the house is ready, while the menu's fields are read either way.
  if (s["house"]["ready"].boolean()) v.house = s["house"]["path"].text();
  v.houseMenu = s["house"]["menu"].text();
  v.houseMenuOpen = s["house"]["open"].boolean();
  v.offerOpen = s["offer"].isObject();
  v.adReady = s["ads"]["ready"].boolean();
  v.adResumed = s["ads"]["resumed"].boolean(true);
  return v;
}

// Searches the sites only, not the tiles, and the first match wins. The pointer leads into this
// view's own list, so it is good only while the view lives and that list is unchanged.
const Purchase* WorldView::site(const std::string& name) const {
  for (const Purchase& p : sites)
    if (p.name == name) return &p;
  return nullptr;
}

}  // namespace bot
