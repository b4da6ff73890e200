// mirror_host as a child process: started, asked for display dumps, stopped. Shared by the
// browser test and the frame-rate bench.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const readline = require('readline');
const { spawn } = require('child_process');

const SKIP = 77;
const WAIT_MS = 10000;

function withTimeout(promise, ms, what) {
  let timer;
  return Promise.race([
    promise,
    new Promise((_, reject) => {
      timer = setTimeout(() => reject(new Error('timed out after ' + ms + ' ms: ' + what)), ms);
    }),
  ]).finally(() => clearTimeout(timer));
}

// Starts mirror_host with args; resolves once it prints "port N". skip(why) is called when the
// host says the runtime has no web mirror.
function startHost(hostPath, args, skip) {
  const child = spawn(hostPath, args, { stdio: ['pipe', 'pipe', 'pipe'] });
  const waiters = [];
  let log = '';
  const lines = readline.createInterface({ input: child.stdout });
  lines.on('line', (line) => {
    log += line + '\n';
    for (let i = 0; i < waiters.length; i++) {
      if (waiters[i].test(line)) {
        waiters.splice(i, 1)[0].resolve(line);
        break;
      }
    }
  });
  child.stderr.on('data', (d) => { log += d.toString(); });
  const waitLine = (test, what) => withTimeout(new Promise((resolve) => waiters.push({ test, resolve })), WAIT_MS,
                                              what);
  const exited = new Promise((resolve) => child.on('exit', (code) => resolve(code)));
  const started = waitLine((l) => /^port \d+$/.test(l), 'mirror_host to start');
  return Promise.race([started, exited.then((code) => {
    if (code === SKIP) {
      skip('the runtime has no web mirror functions yet: ' + log.trim());
    }
    throw new Error('mirror_host ended with ' + code + ':\n' + log);
  })]).then((line) => {
    let dumps = 0;
    return {
      port: Number(line.split(' ')[1]),
      log: () => log,
      // The display buffer as RGB565 bytes.
      async dump() {
        const file = path.join(os.tmpdir(), 'mirror_dump_' + process.pid + '_' + (dumps++) + '.bin');
        child.stdin.write('dump ' + file + '\n');
        await waitLine((l) => l === 'dumped ' + file, 'the display dump');
        const bytes = fs.readFileSync(file);
        fs.unlinkSync(file);
        return bytes;
      },
      async stop() {
        child.stdin.end('quit\n');
        const code = await withTimeout(exited, WAIT_MS, 'mirror_host to stop');
        if (code !== 0) {
          throw new Error('mirror_host ended with ' + code + ':\n' + log);
        }
      },
      kill() { child.kill('SIGKILL'); },
    };
  });
}

module.exports = { SKIP, WAIT_MS, startHost, withTimeout };
