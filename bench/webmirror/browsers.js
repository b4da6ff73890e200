// Frames per second painted by three headless Chromium pages watching one mirror while the panel
// changes (mirror_host --changing: the bar and the gauge move every 20 ms). Not a test.
//   node bench/webmirror/browsers.js --host build/default/tests/mirror_host
//        [--chromium /usr/lib/chromium/chromium] [--pages 3] [--seconds 10]
'use strict';

const path = require('path');
const browserTest = path.join(__dirname, '..', '..', 'tests', 'webmirror_browser');
const { chromium } = require(path.join(browserTest, 'node_modules', 'playwright-core'));
const { startHost } = require(path.join(browserTest, 'host_process'));

function option(name, fallback) {
  const i = process.argv.indexOf('--' + name);
  return i > 0 ? process.argv[i + 1] : fallback;
}

async function main() {
  const hostPath = option('host');
  const pages = Number(option('pages', 3));
  const seconds = Number(option('seconds', 10));
  const host = await startHost(hostPath, ['--auth', 'off', '--changing'], (why) => {
    throw new Error(why);
  });
  const browser = await chromium.launch({
    executablePath: option('chromium', '/usr/lib/chromium/chromium'), headless: true, args: ['--no-sandbox'],
  });
  try {
    const open = [];
    for (let i = 0; i < pages; i++) {
      const page = await (await browser.newContext({ viewport: { width: 900, height: 600 } })).newPage();
      await page.goto('http://127.0.0.1:' + host.port + '/');
      open.push(page);
    }
    for (const page of open) {
      await page.waitForFunction(() => window.mirrorStats.painted > 0, null, { timeout: 10000 });
    }
    const read = () => Promise.all(open.map((p) => p.evaluate(() => [window.mirrorStats.painted,
                                                                      window.mirrorStats.dropped])));
    const start = await read();
    const t0 = Date.now();
    await new Promise((r) => setTimeout(r, seconds * 1000));
    const end = await read();
    const elapsed = (Date.now() - t0) / 1000;
    end.forEach(([painted, dropped], i) => {
      const fps = (painted - start[i][0]) / elapsed;
      console.log('page ' + (i + 1) + ': ' + fps.toFixed(1) + ' frames/s painted, ' +
                  (dropped - start[i][1]) + ' dropped');
    });
  } finally {
    await browser.close();
    await host.stop();
  }
}

main().catch((e) => {
  console.error(e && e.stack || e);
  process.exit(1);
});
