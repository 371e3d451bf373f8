"use strict";
// What the parts of the page do as it steps, knowing nothing of each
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
// frames to itself until the last is reached; each of `skips` may take a
// jump ahead past `passed` (the steps on the way, the target last) for a
// question of its own first (and says so); each of `notes` may add a
// sentence to the caption of the step shown; each of `runs` is told of
// each run the page shows, its own first, once its drawing is made.
const stepping = { holds: [], asks: [], shown: [], addressed: [], address: [], redraws: [],
                   picks: [], presses: [], quiet: [], untold: [], skips: [], notes: [],
                   runs: [] };
const held = () => stepping.holds.some((hold) => hold());
const picked = (g) => stepping.picks.some((pick) => pick(g));
module.exports = { stepping, held, picked };

module.exports = { held, picked, stepping };
