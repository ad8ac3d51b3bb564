// Key press to paint: for each key typed, the time from its keydown to the
// end of the frame that follows it, read in the page.
import { setTimeout as sleep } from 'node:timers/promises';

/** Types the keys with a pause after each; answers the press-to-paint times once every press has been painted. */
export async function pressToPaintTimes(app, keys, pauseMs) {
  await app.run(`window.__times = [];
    window.__timing = (event) => {
      const start = event.timeStamp;
      requestAnimationFrame(() => setTimeout(() => window.__times.push(performance.now() - start), 0));
    };
    document.addEventListener('keydown', window.__timing, true); return true;`);
  const actions = [];
  for (const value of keys) actions.push({ type: 'keyDown', value }, { type: 'keyUp', value }, { type: 'pause', duration: pauseMs });
  await app.actions([{ type: 'key', id: 'keyboard', actions }]);
  const end = Date.now() + 60000;
  while ((await app.run('return window.__times.length;')).value < keys.length && Date.now() < end) await sleep(20);
  return (await app.run(`document.removeEventListener('keydown', window.__timing, true); return window.__times;`)).value;
}
