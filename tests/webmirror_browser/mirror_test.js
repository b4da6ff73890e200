// The web mirror end to end: the page served by the mirror in headless Chromium against a sample
// project run by mirror_host. Usage:
//   node mirror_test.js --host PATH --chromium PATH [--screenshot FILE]
// Exits 0 when every case passes, 1 on a failure, 77 when something it needs is missing.
'use strict';

const fs = require('fs');
const http = require('http');
const { SKIP, WAIT_MS, startHost: startHostAt, withTimeout } = require('./host_process');

const PASSWORD = 'secret';

function option(name) {
  const i = process.argv.indexOf('--' + name);
  return i > 0 ? process.argv[i + 1] : undefined;
}

function skip(why) {
  console.log('SKIPPED: ' + why);
  process.exit(SKIP);
}

let chromium;
try {
  ({ chromium } = require('playwright-core'));
} catch (e) {
  skip('playwright-core is not installed here (scripts/install-deps.sh runs npm ci in tests/webmirror_browser)');
}
const hostPath = option('host');
const chromiumPath = option('chromium');
const screenshot = option('screenshot');
if (!hostPath || !fs.existsSync(hostPath)) {
  console.error('mirror_test: --host names no program');
  process.exit(1);
}
if (!chromiumPath || !fs.existsSync(chromiumPath)) {
  skip('no Chromium at ' + chromiumPath + ' (Debian package chromium)');
}

// ------------------------------------------------------------------ helpers

const startHost = (args) => startHostAt(hostPath, args, skip);

// Polls fn until it returns a truthy value; bounded.
async function until(fn, what, ms = WAIT_MS) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await fn();
    if (value) {
      return value;
    }
    if (Date.now() > end) {
      throw new Error('timed out after ' + ms + ' ms: ' + what);
    }
    await new Promise((r) => setTimeout(r, 50));
  }
}

// Compares the canvas with a display dump, expanding RGB565 as the page does; in the page, so
// the pixels never cross the driver. Returns the number of differing pixels (-1: wrong size).
function canvasDiff(page, dump, area) {
  return page.evaluate(([b64, area]) => {
    const c = document.getElementById('screen');
    if (c.width !== 800 || c.height !== 480) {
      return -1;
    }
    const bin = atob(b64);
    const [ax, ay, aw, ah] = area || [0, 0, c.width, c.height];
    const data = c.getContext('2d').getImageData(ax, ay, aw, ah).data;
    let bad = 0;
    for (let y = 0; y < ah; y++) {
      for (let x = 0; x < aw; x++) {
        const i = ((ay + y) * c.width + ax + x) * 2;
        const v = bin.charCodeAt(i) | (bin.charCodeAt(i + 1) << 8);
        const r = v >> 11, g = (v >> 5) & 63, b = v & 31;
        const j = (y * aw + x) * 4;
        if (data[j] !== ((r << 3) | (r >> 2)) || data[j + 1] !== ((g << 2) | (g >> 4)) ||
            data[j + 2] !== ((b << 3) | (b >> 2))) {
          bad++;
        }
      }
    }
    return bad;
  }, [dump.toString('base64'), area]);
}

// The canvas equals the display once the frames in flight have been painted (bounded).
async function expectCanvasEqualsDisplay(page, host, what) {
  let bad = null;
  await until(async () => {
    bad = await canvasDiff(page, await host.dump());
    return bad === 0;
  }, what + ' (last difference: ' + bad + ' pixels)').catch((e) => {
    throw new Error(what + ': canvas and display differ in ' + bad + ' pixels (' + e.message + ')');
  });
}

function regionOf(dump, [x, y, w, h]) {
  const rows = [];
  for (let r = y; r < y + h; r++) {
    rows.push(dump.subarray((r * 800 + x) * 2, (r * 800 + x + w) * 2));
  }
  return Buffer.concat(rows);
}

const LABEL = [60, 220, 300, 40];    // the label bound to $status
const START = { x: 150, y: 145 };   // the centres of the "Start" and "Stop" buttons
const STOP = { x: 350, y: 145 };

async function signIn(page, port, password) {
  await page.goto('http://127.0.0.1:' + port + '/');
  await page.locator('#login').waitFor({ state: 'visible', timeout: WAIT_MS });
  await page.fill('#password', password);
  await page.click('#login button');
}

// ------------------------------------------------------------------ cases

const results = [];
async function testCase(name, fn) {
  const started = Date.now();
  try {
    await fn();
    results.push(['ok', name]);
    console.log('ok   ' + name + ' (' + (Date.now() - started) + ' ms)');
  } catch (e) {
    results.push(['FAIL', name]);
    console.log('FAIL ' + name + ': ' + (e && e.stack || e));
  }
}

async function main() {
  const browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args: ['--no-sandbox'] });
  let host = null;
  let open = null;
  const foreign = http.createServer();
  try {
    host = await startHost(['--auth', 'on', '--password', PASSWORD]);
    const context = await browser.newContext({ viewport: { width: 900, height: 600 } });
    const page = await context.newPage();

    await testCase('a wrong password is refused and nothing is painted', async () => {
      await signIn(page, host.port, 'wrong');
      await until(() => page.textContent('#login-message').then((t) => t === 'Wrong password.'),
                  'the wrong-password message');
      await page.waitForTimeout(300);
      const painted = await page.evaluate(() => window.mirrorStats.painted);
      if (painted !== 0) {
        throw new Error(painted + ' frames painted without the password');
      }
    });

    let before = null;
    await testCase('the right password shows the screen', async () => {
      await page.fill('#password', PASSWORD);
      await page.click('#login button');
      await until(() => page.evaluate(() => window.mirrorStats.painted > 0), 'the first frame');
      await expectCanvasEqualsDisplay(page, host, 'after signing in');
      await until(() => page.evaluate(() => window.mirrorStats.control === 'free'), 'control: free');
      before = regionOf(await host.dump(), LABEL);
    });

    await testCase('a click in the canvas changes the label on the display and the canvas', async () => {
      await page.locator('#screen').click({ position: START });
      await until(async () => !regionOf(await host.dump(), LABEL).equals(before), 'the label to change');
      await expectCanvasEqualsDisplay(page, host, 'after the click');
      const control = await page.evaluate(() => window.mirrorStats.control);
      if (control !== 'yours') {
        throw new Error('control after the click: ' + control);
      }
      if (screenshot) {
        await page.screenshot({ path: screenshot });
      }
    });

    await testCase('a second page gets "control:busy" while the first holds control', async () => {
      const second = await (await browser.newContext({ viewport: { width: 900, height: 600 } })).newPage();
      await signIn(second, host.port, PASSWORD);
      await until(() => second.evaluate(() => window.mirrorStats.control === 'busy'), 'control: someone else');
      const shown = regionOf(await host.dump(), LABEL);
      await second.locator('#screen').click({ position: STOP });
      await until(() => second.textContent('#message').then((t) => t === 'Someone else has control.'),
                  'the busy message');
      await expectCanvasEqualsDisplay(second, host, 'the second page watches');
      await second.waitForTimeout(500);
      if (!regionOf(await host.dump(), LABEL).equals(shown)) {
        throw new Error('the second page\'s click changed the label');
      }
      if ((await page.evaluate(() => window.mirrorStats.control)) !== 'yours') {
        throw new Error('the first page lost control');
      }
      await second.context().close();
    });

    await testCase('a page of another origin cannot open the socket', async () => {
      foreign.on('request', (req, res) => {
        res.setHeader('Content-Type', 'text/html');
        res.end('<script>const ws = new WebSocket("ws://127.0.0.1:' + host.port + '/ws");' +
                'window.outcome = "pending"; ws.onopen = () => { window.outcome = "open"; };' +
                'ws.onclose = () => { if (window.outcome === "pending") window.outcome = "refused"; };</script>');
      });
      await new Promise((resolve) => foreign.listen(0, '127.0.0.1', resolve));
      const other = await (await browser.newContext()).newPage();
      await other.goto('http://127.0.0.1:' + foreign.address().port + '/');
      const outcome = await until(() => other.evaluate(() => window.outcome !== 'pending' && window.outcome),
                                  'the socket to open or close');
      if (outcome !== 'refused') {
        throw new Error('a foreign page\'s socket: ' + outcome);
      }
      await other.context().close();
    });

    await context.close();
    await host.stop();
    host = null;

    await testCase('without the password a page sees the screen and its clicks change nothing', async () => {
      open = await startHost(['--auth', 'off']);
      const watcher = await (await browser.newContext({ viewport: { width: 900, height: 600 } })).newPage();
      await watcher.goto('http://127.0.0.1:' + open.port + '/');
      await until(() => watcher.evaluate(() => window.mirrorStats.painted > 0), 'the first frame');
      await until(() => watcher.evaluate(() => window.mirrorStats.control === 'watch'), 'control: watch only');
      if (await watcher.locator('#login').isVisible()) {
        throw new Error('a password prompt without a password');
      }
      await expectCanvasEqualsDisplay(watcher, open, 'watching');
      const shown = await open.dump();
      await watcher.locator('#screen').click({ position: START });
      await watcher.locator('#control').click({ force: true, timeout: 1000 }).catch(() => {});
      await watcher.waitForTimeout(700);
      if (!regionOf(await open.dump(), LABEL).equals(regionOf(shown, LABEL))) {
        throw new Error('a watcher\'s click changed the label');
      }
      await watcher.context().close();
      await open.stop();
      open = null;
    });

    await testCase('the canvas fills a large window with the panel\'s aspect', async () => {
      open = await startHost(['--auth', 'off']);
      const big = await (await browser.newContext({ viewport: { width: 1700, height: 1000 } })).newPage();
      await big.goto('http://127.0.0.1:' + open.port + '/');
      await until(() => big.evaluate(() => window.mirrorStats.painted > 0), 'the first frame');
      const box = await big.locator('#screen').boundingBox();
      const aspect = box.width / box.height;
      if (Math.abs(aspect - 800 / 480) > 0.01 || Math.max(box.width / 1700, box.height / 1000) < 0.9) {
        throw new Error('canvas ' + box.width + 'x' + box.height + ' in a 1700x1000 window');
      }
      if (box.y + box.height > 1000 || box.x < 0 || box.x + box.width > 1700) {
        throw new Error('canvas leaves the window: ' + JSON.stringify(box));
      }
      await big.context().close();
    });

    await testCase('a stopped panel dims the picture at once, the retry counts down, the page comes back', async () => {
      const port = open.port;
      const page2 = await (await browser.newContext({ viewport: { width: 900, height: 600 } })).newPage();
      await page2.goto('http://127.0.0.1:' + port + '/');
      await until(() => page2.evaluate(() => window.mirrorStats.live), 'a live picture');
      const placed = await page2.locator('#screen').boundingBox();
      await open.stop();
      open = null;
      const stopped = Date.now();
      await until(() => page2.evaluate(() => !window.mirrorStats.live), 'the picture marked not live', 1000);
      if (Date.now() - stopped > 1000 || !(await page2.locator('#stale').isVisible())) {
        throw new Error('the picture stayed live after the panel stopped');
      }
      // The countdown: a retry text whose seconds go down, with "cannot be reached" shown meanwhile.
      let last = null;
      await until(async () => {
        const text = await page2.textContent('#status-connection');
        const m = /retrying in (\d+) s/.exec(text);
        const n = m ? Number(m[1]) : null;
        const down = last !== null && n !== null && n < last;
        last = n;
        return down;
      }, 'the retry to count down', 8000);
      const message = await page2.textContent('#message');
      if (message !== 'The panel cannot be reached.') {
        throw new Error('message while the panel is down: ' + message);
      }
      const moved = await page2.locator('#screen').boundingBox();
      if (moved.y !== placed.y || moved.height !== placed.height) {
        throw new Error('a status message moved the canvas: ' + JSON.stringify(placed) + ' -> ' + JSON.stringify(moved));
      }
      if (screenshot) {
        await page2.screenshot({ path: screenshot.replace(/\.png$/, '') + '-not-live.png' });
      }
      open = await startHost(['--auth', 'off', '--port', String(port)]);
      const back = Date.now();
      await until(() => page2.evaluate(() => window.mirrorStats.live), 'the page to reconnect', 6000);
      if (Date.now() - back > 6000) {
        throw new Error('reconnected only after ' + (Date.now() - back) + ' ms');
      }
      await expectCanvasEqualsDisplay(page2, open, 'after the panel came back');
      await page2.context().close();
      await open.stop();
      open = null;
    });

    await testCase('the page has an icon', async () => {
      open = await startHost(['--auth', 'off']);
      const status = await new Promise((resolve, reject) => {
        http.get('http://127.0.0.1:' + open.port + '/favicon.ico', (res) => {
          res.resume();
          resolve(res.statusCode);
        }).on('error', reject);
      });
      if (status !== 200) {
        throw new Error('/favicon.ico answered ' + status);
      }
      await open.stop();
      open = null;
    });
  } finally {
    foreign.close();
    await browser.close();
    if (host) {
      host.kill();
    }
    if (open) {
      open.kill();
    }
  }
  const failed = results.filter((r) => r[0] !== 'ok').length;
  console.log(results.length - failed + ' of ' + results.length + ' cases passed');
  process.exit(failed ? 1 : 0);
}

withTimeout(main(), 110000, 'the whole test').catch((e) => {
  console.log('FAIL ' + (e && e.stack || e));
  process.exit(1);
});
