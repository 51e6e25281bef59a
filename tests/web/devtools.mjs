// A DevTools protocol client for a Chromium started with --remote-debugging-pipe: JSON messages
// separated by NUL bytes, written to the browser's descriptor 3 and read from its descriptor 4.
// Node's standard library only.
import {spawn} from 'node:child_process';

export class Browser {
  // Starts `executable` with `args` (the pipe flag is added) and resolves once it answers.
  static async launch(executable, args) {
    const child = spawn(executable, [...args, '--remote-debugging-pipe'],
                        {stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe']});
    const browser = new Browser(child);
    await browser.send('Browser.getVersion');
    return browser;
  }

  constructor(child) {
    this.child = child;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.stderr = '';
    this.closed = false;
    let buffered = Buffer.alloc(0);
    child.stdio[4].on('data', (chunk) => {
      buffered = Buffer.concat([buffered, chunk]);
      let end;
      while ((end = buffered.indexOf(0)) >= 0) {
        const message = JSON.parse(buffered.subarray(0, end).toString('utf8'));
        buffered = buffered.subarray(end + 1);
        this.dispatch(message);
      }
    });
    // Kept for the report when the browser fails to start or dies.
    child.stdio[2].on('data', (chunk) => {
      this.stderr = (this.stderr + chunk.toString('utf8')).slice(-4000);
    });
    child.on('exit', (code, signal) => {
      this.closed = true;
      for (const {reject} of this.pending.values())
        reject(new Error(`the browser ended (${signal || code}): ${this.stderr.trim()}`));
      this.pending.clear();
    });
  }

  dispatch(message) {
    if (message.id !== undefined) {
      const waiting = this.pending.get(message.id);
      if (!waiting)
        return;
      this.pending.delete(message.id);
      if (message.error)
        waiting.reject(new Error(`${waiting.method}: ${message.error.message}`));
      else
        waiting.resolve(message.result);
      return;
    }
    for (const listener of this.listeners)
      if (listener.method === message.method &&
          (!listener.sessionId || listener.sessionId === message.sessionId))
        listener.handler(message.params);
  }

  // Sends one command, to the browser or (with `sessionId`) to an attached page.
  send(method, params = {}, sessionId = undefined) {
    if (this.closed)
      return Promise.reject(new Error(`${method}: the browser has ended`));
    const id = this.nextId++;
    const message = {id, method, params};
    if (sessionId)
      message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, {resolve, reject, method});
      this.child.stdio[3].write(JSON.stringify(message) + '\0');
    });
  }

  on(method, handler, sessionId = undefined) {
    this.listeners.push({method, handler, sessionId});
  }

  // Opens a new tab and attaches to it; resolves to a Page.
  async newPage() {
    const {targetId} = await this.send('Target.createTarget', {url: 'about:blank'});
    const {sessionId} = await this.send('Target.attachToTarget', {targetId, flatten: true});
    return new Page(this, sessionId);
  }

  async close() {
    if (this.closed)
      return;
    const ended = new Promise((resolve) => this.child.once('exit', resolve));
    this.send('Browser.close').catch(() => {});
    const timer = setTimeout(() => this.child.kill('SIGKILL'), 5000);
    await ended;
    clearTimeout(timer);
  }
}

// One tab of the browser.
export class Page {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  on(method, handler) {
    this.browser.on(method, handler, this.sessionId);
  }

  // The value of a JavaScript expression in the page (awaited when it is a promise).
  async evaluate(expression) {
    const {result, exceptionDetails} =
        await this.send('Runtime.evaluate', {expression, returnByValue: true, awaitPromise: true});
    if (exceptionDetails)
      throw new Error(`${expression}: ${exceptionDetails.exception?.description ||
                                        exceptionDetails.text}`);
    return result.value;
  }

  // A PNG of what the page shows now.
  async screenshot() {
    const {data} = await this.send('Page.captureScreenshot', {format: 'png'});
    return Buffer.from(data, 'base64');
  }

  // Puts fingers on the screen at CSS pixel points, or lifts them all (`points` empty).
  touch(type, points) {
    return this.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: points.map(([x, y], index) => ({x, y, id: index + 1, radiusX: 4, radiusY: 4, force: 1})),
    });
  }
}
