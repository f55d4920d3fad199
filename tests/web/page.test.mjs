// The game's browser page in Debian's chromium, played as a person would: the consent
// screen, the joystick dragged to a tree, the money it brings, a reload that keeps both;
// the page's pictures against the desktop game's (the consent screen, and one frame); and a
// finger on a touch screen steering as the mouse does; a browser without storage, whose
// player is told that the progress cannot be saved.
//
// scripts/test.d/70-web.sh starts the server and the browser and hands over:
//   GAME_URL      the page's address          BROWSER_WS  the browser's DevTools socket
//   OUT_DIR       where pictures and logs go  DESKTOP_DIR the desktop game's pictures
//   PNG_CHECK     the picture checker (build/default/app/png_check)   (desktop-NAME.png)
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { writeFileSync } from "node:fs";
import path from "node:path";
import puppeteer from "puppeteer-core";

const env = (name) => {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set (scripts/test.d/70-web.sh sets it)`);
  return value;
};
const gameUrl = env("GAME_URL");
const outDir = env("OUT_DIR");

// The desktop window's size: the pictures are compared pixel for pixel.
const viewport = { width: 540, height: 960, deviceScaleFactor: 1 };
// Where the scene puts the consent screen's accept button and the joystick, as parts of the
// canvas from its top left (the screenshot suite checks the same places).
const acceptButton = { x: 0.5, y: 0.695 };
const joystickCentre = { x: 0.5, y: 0.8 };
const joystickHalfWidth = 0.1; // of the canvas's width

let browser;
before(async () => {
  browser = await puppeteer.connect({ browserWSEndpoint: env("BROWSER_WS"), defaultViewport: viewport });
});
after(async () => {
  await browser?.disconnect();
});

// The page's picture `shot` against the desktop's `desktop-NAME.png`. Both draw with GLES 3
// rules but on different rasterisers (SwiftShader, llvmpipe): edges and text differ a little
// (0.15% of the consent screen's pixels, 0.8% of the world's), while a missing counter or
// button is over 1%, so the bounds sit just above what the rasterisers make.
function expectLikeDesktop(shot, name, maxDiffer) {
  const desktop = path.join(env("DESKTOP_DIR"), `desktop-${name}.png`);
  const args = [shot, "--size", "540x960", "--like", desktop, "--tolerance", "24", "--max-differ", String(maxDiffer)];
  try {
    execFileSync(env("PNG_CHECK"), args, { stdio: ["ignore", "pipe", "pipe"] });
  } catch (e) {
    throw new Error(`the page's picture ${shot} differs from the desktop's ${desktop}:\n${e.stdout}${e.stderr}`);
  }
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Waits until `probe` gives something other than undefined; says what it waited for.
async function until(what, probe, { timeout = 60000, every = 100 } = {}) {
  const end = Date.now() + timeout;
  let last;
  for (;;) {
    last = await probe();
    if (last !== undefined) return last;
    if (Date.now() > end) throw new Error(`timed out after ${timeout / 1000} s waiting for ${what}`);
    await sleep(every);
  }
}

// A page of its own (`context`: a browser context; its storage outlives reloads), its console
// kept for the failure message and the log file.
async function openPage(context, name) {
  const page = await context.newPage();
  const lines = [];
  page.on("console", (m) => lines.push(`[${m.type()}] ${m.text()}`));
  page.on("pageerror", (e) => lines.push(`[pageerror] ${e.message}`));
  page.consoleLines = lines;
  page.saveLog = () => writeFileSync(path.join(outDir, `${name}-console.log`), lines.join("\n") + "\n");
  return page;
}

// Runs `body` on a page of its own in a fresh browser context. A failure carries the page's
// last console lines, and a picture of the page as it stood goes beside the logs.
async function onFreshPage(name, body) {
  const context = await browser.createBrowserContext();
  const page = await openPage(context, name);
  try {
    await body(page);
  } catch (e) {
    await page.screenshot({ path: path.join(outDir, `web-${name}-failed.png`) }).catch(() => {});
    throw new Error(`${e.message}\n-- page console (last lines):\n${page.consoleLines.slice(-30).join("\n")}`);
  } finally {
    page.saveLog();
    await context.close();
  }
}

async function load(page, url) {
  await page.goto(url, { waitUntil: "load" });
  await waitReady(page);
}

async function waitReady(page) {
  await until("the game to start (window.gameReady)", async () => {
    const { ready, loading } = await page.evaluate(() => ({
      ready: window.gameReady,
      loading: document.getElementById("loading")?.textContent ?? "",
    }));
    if (ready === true) return true;
    if (ready === false) throw new Error(`the page says the game could not start: ${loading}`);
    return undefined;
  });
}

// One protocol command against the live game; its answer parsed.
async function command(page, line) {
  const answer = await page.evaluate((l) => window.gameCommand(l), line);
  let parsed;
  try {
    parsed = JSON.parse(answer);
  } catch {
    throw new Error(`'${line}' answered what is not JSON: ${answer}`);
  }
  if (parsed && parsed.error) throw new Error(`'${line}' answered an error: ${parsed.error}`);
  return parsed;
}

const consentGiven = async (page) => (await command(page, "store")).keys.ConsentAccept?.value === 1;
const money = async (page) => (await command(page, "state")).wallets.Money;

async function canvasPoint(page, at) {
  const box = await (await page.$("canvas")).boundingBox();
  return { x: box.x + at.x * box.width, y: box.y + at.y * box.height, width: box.width };
}

// Steers with a real drag on the joystick toward the nearest tree, re-aimed as the worker
// goes, and keeps the thumb down (chopping needs the worker beside the tree) until the
// money rises. Returns the money before.
async function walkToTreeAndChop(page) {
  const before = await money(page);
  const centre = await canvasPoint(page, joystickCentre);
  const reach = centre.width * joystickHalfWidth * 1.5; // past the rim: full tilt
  await page.mouse.move(centre.x, centre.y);
  await page.mouse.down();
  try {
    let target;
    let closest = Infinity;
    await until("the money to rise while the worker stands at a tree", async () => {
      const state = await command(page, "state");
      if (state.wallets.Money > before) return true;
      const [px, , pz] = state.player.position;
      const trees = state.nodes.filter((n) => n.kind === "tree");
      assert.ok(trees.length > 0, "the scene has no tree standing");
      // Keep the tree first chosen while it stands, so the walk does not swing between two.
      const current = trees.find((n) => n.path === target) ?? trees.reduce((a, b) =>
        Math.hypot(a.position[0] - px, a.position[2] - pz) <= Math.hypot(b.position[0] - px, b.position[2] - pz) ? a : b);
      target = current.path;
      const dx = current.position[0] - px;
      const dz = current.position[2] - pz;
      const distance = Math.hypot(dx, dz);
      closest = Math.min(closest, distance);
      // Near enough, a small tilt keeps the worker pressed against the tree.
      const tilt = distance > 1.2 ? reach : reach * 0.4;
      // The stick's x is world +X and its y world +Z; the window's y grows downwards.
      await page.mouse.move(centre.x + (dx / distance) * tilt, centre.y - (dz / distance) * tilt, { steps: 2 });
      return undefined;
    }, { timeout: 90000, every: 150 }).catch((e) => {
      throw new Error(`${e.message} (closest the worker came to a tree: ${closest.toFixed(2)} m)`);
    });
  } finally {
    await page.mouse.up();
  }
  return before;
}

// The money as it stands once no piece is on its way any more (unchanged for 3 s).
async function settledMoney(page) {
  let last = await money(page);
  let since = Date.now();
  return until("the money to settle", async () => {
    const now = await money(page);
    if (now !== last) {
      last = now;
      since = Date.now();
      return undefined;
    }
    return Date.now() - since >= 3000 ? now : undefined;
  }, { timeout: 60000, every: 250 });
}

test("consent, a tree chopped with the joystick, and both kept across a reload", () =>
  onFreshPage("play", async (page) => {
    await load(page, gameUrl);
    // Start-up runs in the first frame: before it, buttons are not wired up yet.
    await until("the game's first half second", async () =>
      (await command(page, "state")).t >= 0.5 ? true : undefined);
    // A fresh browser: the consent screen is up and nothing is agreed yet.
    await until("the consent screen", async () => {
      const accept = await command(page, "get Canvas/LoadingScreen/Consent/Accept");
      return accept.activeInHierarchy ? true : undefined;
    });
    assert.equal(await consentGiven(page), false, "a fresh browser already holds the consent");
    const consentShot = path.join(outDir, "web-consent.png");
    await (await page.$("canvas")).screenshot({ path: consentShot });
    expectLikeDesktop(consentShot, "consent", 0.005);

    const accept = await canvasPoint(page, acceptButton);
    await page.mouse.click(accept.x, accept.y);
    await until("the click on Accept to be saved (store ConsentAccept = 1)", async () =>
      (await consentGiven(page)) ? true : undefined, { timeout: 10000 });
    await until("the game to be in play (state Loading = true)", async () =>
      (await command(page, "state")).Loading === true ? true : undefined);

    const before = await walkToTreeAndChop(page);
    const earned = await settledMoney(page);
    assert.ok(earned > before, `the money did not rise: ${before} -> ${earned}`);
    await page.screenshot({ path: path.join(outDir, "web-play.png") });
    const kept = await money(page); // as it stands at the reload, should a late piece have come in

    await page.reload({ waitUntil: "load" });
    await waitReady(page);
    await until("the restored game to be in play", async () =>
      (await command(page, "state")).Loading === true ? true : undefined);
    assert.equal(await consentGiven(page), true, "the consent was not kept across the reload");
    const consent = await command(page, "get Canvas/LoadingScreen/Consent");
    assert.equal(consent.activeInHierarchy, false, "the consent screen came back after the reload");
    assert.equal(await money(page), kept, "the money was not kept across the reload");
  }));

test("the page draws what the desktop game draws at the same frame", () =>
  onFreshPage("screenshot", async (page) => {
    // A save in memory holding only the consent, 150 fixed frames, then the picture held:
    // the desktop's `--store ConsentAccept=1 --frames 150`.
    await load(page, new URL("?store=ConsentAccept=1&frames=150", gameUrl).href);
    await until("the page to hold its 150th frame (window.gameHeld)", async () =>
      (await page.evaluate(() => window.gameHeld)) === true ? true : undefined, { timeout: 120000 });
    const shot = path.join(outDir, "web-frame150.png");
    const canvas = await page.$("canvas");
    await canvas.screenshot({ path: shot });
    expectLikeDesktop(shot, "frame150", 0.012);
  }));

test("a finger on a touch screen walks the worker as the mouse does", () =>
  onFreshPage("touch", async (page) => {
    await page.setViewport({ ...viewport, hasTouch: true, isMobile: true });
    await load(page, new URL("?store=ConsentAccept=1", gameUrl).href);
    await until("the game to be in play (state Loading = true)", async () =>
      (await command(page, "state")).Loading === true ? true : undefined);
    const start = (await command(page, "state")).player.position;
    const centre = await canvasPoint(page, joystickCentre);
    const reach = centre.width * joystickHalfWidth * 1.5;
    // Thumb down on the stick, then held full tilt to the right: world +X.
    await page.touchscreen.touchStart(centre.x, centre.y);
    try {
      await page.touchscreen.touchMove(centre.x + reach, centre.y);
      await until("the worker to walk 2 m toward +X", async () => {
        await page.touchscreen.touchMove(centre.x + reach, centre.y);
        const now = (await command(page, "state")).player.position;
        return now[0] - start[0] >= 2 ? now : undefined;
      }, { timeout: 30000, every: 150 });
    } finally {
      await page.touchscreen.touchEnd();
    }
    const end = (await command(page, "state")).player.position;
    assert.ok(Math.abs(end[2] - start[2]) < 1, `the worker drifted sideways: ${start} -> ${end}`);
  }));

test("a browser without storage plays, and the player is told the progress cannot be saved", () =>
  onFreshPage("no-storage", async (page) => {
    // As a browser that gives pages no IndexedDB (some private modes, some embedded views).
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(window, "indexedDB", { value: undefined, configurable: true });
    });
    await load(page, gameUrl);
    await until("the game's first half second", async () =>
      (await command(page, "state")).t >= 0.5 ? true : undefined);
    const told = await until("the save trouble to be told", async () => {
      const notice = await command(page, "get @GameController SaveTroubleNotice toldCause");
      return notice.toldCause ? notice.toldCause : undefined;
    }, { timeout: 10000 });
    assert.match(told, /browser's storage cannot be used/);
    const paused = JSON.parse(await page.evaluate(() => window.gameCommand("pause")));
    // Its copies to the storage fail too: either cause is the browser's storage.
    assert.match(paused.error ?? "", /the save could not be written \(the browser's storage /,
      `the pause answered ${JSON.stringify(paused)}`);
  }));
