// Stepping through the frames and the takes of the searches, the page's
// address, and play; what the other parts do as it steps they say through
// `stepping`.
// What other parts of the page do as it steps, knowing nothing of each
// other: each of `holds` says whether the page must stay where it is;
// each of `asks` may take the step forward to `next` for a question of
// its own first (and says so); each of `shown` is told of every step
// shown; each of `addressed` reads the page's address and may say where
// the page starts; each of `address` adds to the address; each of
// `redraws` may draw the page again its own way (and says so); each of
// `picks` may take a click on a vertex or an arc for itself; each of
// `presses` may take a press on the drawing for a drag of its own (and
// says so); each of `quiet` says whether the page keeps the numbers under
// the pointer to itself; each of `untold` whether it keeps the number of
// frames to itself until the last is reached.
const stepping = { holds: [], asks: [], shown: [], addressed: [], address: [], redraws: [],
                   picks: [], presses: [], quiet: [], untold: [] };
const held = () => stepping.holds.some((hold) => hold());
const redraw = () => { if (!stepping.redraws.some((again) => again())) render(at); };
const picked = (g) => stepping.picks.some((pick) => pick(g));

const address = () => "#step=" + at.n + (at.k ? "." + at.k : "") +
  (residualView && !at.k ? "&view=residual" : "") +
  stepping.address.map((part) => part()).join("");

const show = (position) => {
  const n = Math.max(0, Math.min(lastFrame, position.n));
  const k = takeCount(n) ? Math.max(0, Math.min(takeCount(n), position.k || 0)) : 0;
  at = { n, k };
  for (const told of stepping.shown) told(at);
  render(at);
  $("view").setAttribute("aria-pressed", String(residualView));
  $("search").setAttribute("aria-pressed", String(at.k > 0));
  history.replaceState(null, "", address());
};

// The next step, unless a question comes before it. Returns false where
// the page stays.
const forward = () => {
  if (held()) return false;
  const next = after(at);
  if (stepping.asks.some((ask) => ask(next))) return false;
  show(next);
  return true;
};

// A jump ahead (End, the slider) passes no question on its way: it stops
// at the first step that asks one.
const beyond = (a, b) => a.n > b.n || (a.n === b.n && a.k > b.k);
const jumpTo = (target) => {
  if (held()) return;
  for (let next = after(at); !beyond(next, target) && beyond(next, at); next = after(next))
    if (stepping.asks.some((ask) => ask(next))) return;
  show(target);
};

// Where the address says the page stands, and what it shows: where a part
// starts the page (an exercise, at its first question), there.
const addressed = () => {
  const fields = new Map(location.hash.slice(1).split("&").map((f) => f.split("=")));
  residualView = fields.get("view") === "residual";
  const starts = stepping.addressed.map((read) => read(fields)).filter((start) => start);
  if (starts.length) return starts[0];
  const match = /^(\d+)(?:\.(\d+))?$/.exec(fields.get("step") || "");
  if (!match) return { n: lastFrame, k: 0 };
  if (match[2]) searchesOpen = true;
  return { n: Number(match[1]), k: match[2] ? Number(match[2]) : 0 };
};


const after = (position) => model.after(position, searchesOpen);
const before = (position) => model.before(position, searchesOpen);

// Into the search after the frame shown (at the cut, the last one), and
// the takes of every search on the way; or out of the search shown, and
// the frames only.
const toggleSearches = () => {
  if (held() || (!widestRule && !model.visitRule)) return;
  searchesOpen = at.k === 0;
  const n = at.n === lastFrame && searchesOpen ? count : at.n;
  show(searchesOpen && takeCount(n) ? { n, k: 1 } : { n: at.n, k: 0 });
};

// Play: a step at the chosen speed, up to the cut, where it stops; and
// at a question in exercise mode.
let playing = null;
const stop = () => {
  clearInterval(playing);
  playing = null;
  $("play").textContent = "play";
};
const play = () => {
  if (playing) { stop(); return; }
  if (held()) return;
  if (at.n === lastFrame) show({ n: 0, k: 0 });
  $("play").textContent = "pause";
  playing = setInterval(() => {
    if (!forward() || at.n === lastFrame) stop();
  }, 1000 / Number($("speed").value));
};
// A page started again on another network plays nothing of this one.
signal.addEventListener("abort", stop);
