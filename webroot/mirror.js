// The web mirror's page: draws the panel's screen from the binary frame messages of "/ws" and,
// while this page holds control, sends the pointer to the panel as text messages.
'use strict';

(function () {
  const HEADER_SIZE = 26;
  const RETRY_FIRST_MS = 500;
  const RETRY_MAX_MS = 5000; // an operator waiting for the panel to come back should not wait long

  const byId = (id) => document.getElementById(id);
  const canvas = byId('screen');
  const ctx = canvas.getContext('2d');
  const ui = {
    connection: byId('status-connection'),
    control: byId('status-control'),
    fps: byId('status-fps'),
    button: byId('control'),
    login: byId('login'),
    password: byId('password'),
    loginMessage: byId('login-message'),
    message: byId('message'),
    stale: byId('stale'),
    status: byId('status'),
  };

  const state = {
    ws: null,
    opened: false,
    retryMs: RETRY_FIRST_MS,
    retryTimer: null,
    retryAt: 0,
    countdown: null,
    generation: 0,      // frames of a closed socket are never painted
    live: false,
    signedIn: false,
    password: null,     // kept in memory only, to sign in again after a reconnect
    holdOff: false,     // no reconnect while the password is asked for
    control: 'none',    // none, free, busy, yours, watch
    pressed: false,
    pendingMove: null,
    moveScheduled: false,
    paints: Promise.resolve(),
    sized: false,
    painted: 0,
    dropped: 0,
    paintedThisSecond: 0,
  };

  // Counters for whoever watches the page (tests, benchmarks): frames painted and dropped.
  window.mirrorStats = Object.freeze({
    get painted() { return state.painted; },
    get dropped() { return state.dropped; },
    get control() { return state.control; },
    get live() { return state.live; },
  });

  // ------------------------------------------------------------------ status line

  function setConnection(text, kind) {
    ui.connection.textContent = text;
    ui.connection.className = kind || '';
  }

  function showMessage(text) {
    ui.message.textContent = text || '';
    ui.message.hidden = !text;
  }

  // The last picture of a lost connection stays, dimmed and marked, so old values never look current.
  function setLive(live) {
    state.live = live;
    canvas.classList.toggle('stale', !live);
    ui.stale.hidden = live;
  }

  // The canvas as large as the window allows, with the panel's aspect; the status lines keep their room.
  function fit() {
    const room = ui.status.offsetHeight + ui.message.offsetHeight + 24;
    const scale = Math.min(window.innerWidth / canvas.width, (window.innerHeight - room) / canvas.height);
    const s = Math.max(scale, 0.1);
    canvas.style.width = Math.floor(canvas.width * s) + 'px';
    canvas.style.height = Math.floor(canvas.height * s) + 'px';
  }
  window.addEventListener('resize', fit);

  const CONTROL_LABELS = {
    none: 'control: none',
    free: 'control: free',
    busy: 'control: someone else',
    yours: 'control: yours',
    watch: 'control: watch only',
  };

  function setControl(control) {
    state.control = control;
    ui.control.textContent = CONTROL_LABELS[control];
    ui.control.className = control;
    ui.button.textContent = control === 'yours' ? 'Release control' : 'Take control';
    ui.button.disabled = !state.opened || control === 'none' || control === 'watch';
  }

  setInterval(() => {
    ui.fps.textContent = state.paintedThisSecond + ' fps';
    state.paintedThisSecond = 0;
  }, 1000);

  // ------------------------------------------------------------------ connection

  function send(text) {
    if (state.ws && state.ws.readyState === WebSocket.OPEN) {
      state.ws.send(text);
    }
  }

  function connect() {
    clearTimeout(state.retryTimer);
    clearInterval(state.countdown);
    state.retryTimer = null;
    state.countdown = null;
    const scheme = location.protocol === 'https:' ? 'wss:' : 'ws:';
    const ws = new WebSocket(scheme + '//' + location.host + '/ws');
    ws.binaryType = 'arraybuffer';
    state.ws = ws;
    state.opened = false;
    setConnection('connecting');
    ws.onopen = () => {
      state.opened = true;
      state.retryMs = RETRY_FIRST_MS;
      setConnection('connected', 'open');
      showMessage('');
    };
    ws.onmessage = (ev) => {
      if (typeof ev.data === 'string') {
        onText(ev.data);
      } else {
        queueFrame(ev.data);
      }
    };
    ws.onclose = () => {
      if (state.ws !== ws) {
        return;
      }
      state.ws = null;
      const wasOpen = state.opened;
      state.opened = false;
      state.pressed = false;
      state.generation++;
      setLive(false);
      setControl('none');
      if (state.holdOff) {
        setConnection(state.signedIn ? 'signed out' : 'password required', 'closed');
        return;
      }
      showMessage(wasOpen ? 'The connection to the panel was lost.' : 'The panel cannot be reached.');
      retryLater();
    };
  }

  function retryLater() {
    const wait = state.retryMs;
    state.retryMs = Math.min(state.retryMs * 2, RETRY_MAX_MS);
    state.retryAt = Date.now() + wait;
    const show = () => {
      const left = Math.max(0, Math.ceil((state.retryAt - Date.now()) / 1000));
      setConnection('disconnected, retrying in ' + left + ' s', 'closed');
    };
    show();
    state.countdown = setInterval(show, 200);
    state.retryTimer = setTimeout(connect, wait);
  }

  function askPassword(message) {
    state.holdOff = true;
    ui.loginMessage.textContent = message;
    ui.login.hidden = false;
    ui.password.focus();
  }

  ui.login.addEventListener('submit', (ev) => {
    ev.preventDefault();
    state.password = ui.password.value;
    ui.password.value = '';
    ui.login.hidden = true;
    state.holdOff = false;
    if (state.ws) {
      state.ws.close();
      state.ws = null;
    }
    connect();
  });

  ui.button.addEventListener('click', () => {
    send(state.control === 'yours' ? 'control:release' : 'control:take');
  });

  const CONTROL_TEXTS = {
    'control:granted': ['yours', ''],
    'control:released': ['free', ''],
    'control:revoked:idle': ['free', 'Control ended after a minute without input.'],
    'control:revoked:local': ['free', 'Control ended: someone pressed the panel itself.'],
    'control:busy': ['busy', 'Someone else has control.'],
    'control:held': ['busy', ''],
    'control:free': ['free', ''],
    'control:watch-only': ['watch', 'Watch only: the panel asks for no password, so nobody may operate it.'],
  };

  function onText(text) {
    if (text === 'auth:required') {
      if (state.password !== null) {
        send('auth:' + state.password);
        return;
      }
      // Waiting at the prompt with the socket open would end in the panel's login time-out,
      // which it counts as a failed login; the page connects again once the password is in.
      askPassword('');
      state.ws.close();
      return;
    }
    if (text === 'auth:ok') {
      state.signedIn = true;
      showMessage('');
      return;
    }
    if (text === 'auth:failed') {
      state.password = null;
      askPassword('Wrong password.');
      return;
    }
    const control = CONTROL_TEXTS[text];
    if (control) {
      setControl(control[0]);
      showMessage(control[1]);
    }
  }

  // ------------------------------------------------------------------ frames

  // Frames are painted one after another in arrival order, although inflating is asynchronous.
  function queueFrame(buffer) {
    const generation = state.generation;
    state.paints = state.paints.then(() => paintFrame(buffer, generation)).catch(() => {
      state.dropped++;
    });
  }

  async function inflate(bytes, size) {
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
    const reader = stream.getReader();
    const out = new Uint8Array(size);
    let length = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) {
        break;
      }
      if (length + value.length > size) {
        reader.cancel();
        return null;
      }
      out.set(value, length);
      length += value.length;
    }
    return length === size ? out : null;
  }

  async function paintFrame(buffer, generation) {
    const view = new DataView(buffer);
    if (buffer.byteLength < HEADER_SIZE || view.getUint8(0) !== 0x57 || view.getUint8(1) !== 0x4d ||
        view.getUint8(2) !== 0x00 || view.getUint8(3) !== 0x01) {
      state.dropped++;
      return;
    }
    const encoding = view.getUint8(5);
    const screenW = view.getUint16(6, true);
    const screenH = view.getUint16(8, true);
    const x1 = view.getUint16(10, true);
    const y1 = view.getUint16(12, true);
    const x2 = view.getUint16(14, true);
    const y2 = view.getUint16(16, true);
    const payloadLength = view.getUint32(22, true);
    // Only raw DEFLATE of RGB565 is drawn here; anything that does not fit the screen is dropped.
    if (encoding !== 0 || payloadLength !== buffer.byteLength - HEADER_SIZE || x2 < x1 || y2 < y1 ||
        x2 >= screenW || y2 >= screenH) {
      state.dropped++;
      return;
    }
    const w = x2 - x1 + 1;
    const h = y2 - y1 + 1;
    const pixels = await inflate(new Uint8Array(buffer, HEADER_SIZE, payloadLength), w * h * 2);
    if (!pixels) {
      state.dropped++;
      return;
    }
    if (generation !== state.generation) {
      return; // its socket closed while it was inflated
    }
    if (!state.sized || canvas.width !== screenW || canvas.height !== screenH) {
      canvas.width = screenW;
      canvas.height = screenH;
      state.sized = true;
      fit();
    }
    const image = ctx.createImageData(w, h);
    const rgba = image.data;
    for (let i = 0, j = 0; i < pixels.length; i += 2, j += 4) {
      const v = pixels[i] | (pixels[i + 1] << 8);
      const r = v >> 11;
      const g = (v >> 5) & 0x3f;
      const b = v & 0x1f;
      rgba[j] = (r << 3) | (r >> 2);
      rgba[j + 1] = (g << 2) | (g >> 4);
      rgba[j + 2] = (b << 3) | (b >> 2);
      rgba[j + 3] = 255;
    }
    ctx.putImageData(image, x1, y1);
    if (!state.live) {
      setLive(true);
    }
    state.painted++;
    state.paintedThisSecond++;
  }

  // ------------------------------------------------------------------ pointer

  function screenPoint(ev) {
    const rect = canvas.getBoundingClientRect();
    const x = Math.floor((ev.clientX - rect.left) * canvas.width / rect.width);
    const y = Math.floor((ev.clientY - rect.top) * canvas.height / rect.height);
    return [Math.max(0, Math.min(canvas.width - 1, x)), Math.max(0, Math.min(canvas.height - 1, y))];
  }

  function sendPointer(kind, point) {
    send('pointer:' + kind + ' ' + point[0] + ' ' + point[1]);
  }

  // Moves go out at most once per animation frame: the newest position replaces an unsent one.
  function flushMove() {
    state.moveScheduled = false;
    if (state.pendingMove && state.pressed) {
      sendPointer('move', state.pendingMove);
    }
    state.pendingMove = null;
  }

  canvas.addEventListener('pointerdown', (ev) => {
    if (!state.opened || state.control === 'watch' || state.control === 'none' || ev.button !== 0) {
      return;
    }
    ev.preventDefault();
    canvas.setPointerCapture(ev.pointerId);
    state.pressed = true;
    state.pendingMove = null;
    sendPointer('down', screenPoint(ev));
  });

  canvas.addEventListener('pointermove', (ev) => {
    if (!state.pressed) {
      return;
    }
    state.pendingMove = screenPoint(ev);
    if (!state.moveScheduled) {
      state.moveScheduled = true;
      requestAnimationFrame(flushMove);
    }
  });

  function release(ev) {
    if (!state.pressed) {
      return;
    }
    state.pressed = false;
    state.pendingMove = null;
    sendPointer('up', screenPoint(ev));
  }
  canvas.addEventListener('pointerup', release);
  canvas.addEventListener('pointercancel', release);

  setControl('none');
  setLive(false);
  fit();
  connect();
})();
