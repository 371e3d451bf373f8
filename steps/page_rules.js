// The rule that solves the network: any of the program's, chosen in the
// page or by its address (#algorithm=dinic). The network shown is solved
// again by it, its vertices where they are, and every view follows: the
// frames, the residual view, the cut and the handout. Edits and files
// opened are solved by the rule shown, the place's.
"use strict";
const { engine } = require("./page_shell.js");
const { held, stepping } = require("./page_stepping.js");
const { $, store, run } = require("./page_view.js");
const { editable, networkShown, editing, networkText, fileMessage, addressedNetwork
        } = require("./page_editor.js");

const ruleChoice = $("algorithm");
ruleChoice.hidden = !editable;
// The page's own rule, the one it was written with, which an address that
// names none means.
const ownRule = ([...ruleChoice.options].find((option) => option.defaultSelected) ||
                 ruleChoice.options[0]).value;
// The new rule's run opens at `step` (as the address writes it), or at
// its end.
const chooseRule = (rule) => store.dispatch({ type: "rule", rule });
store.bind((before, after) => { if (before.rule !== after.rule) ruleChoice.value = after.rule; });
const solveBy = (algorithm, step) => {
  const network = networkShown();
  chooseRule(algorithm);
  try {
    engine.show(networkText(network, "dimacs"),
                { format: "dimacs", name: network.name, algorithm, step },
                network.places.flat());
  } catch (error) {
    chooseRule(run.data.algorithm);
    fileMessage.textContent = error.message;
    fileMessage.hidden = false;
  }
};
// Whether the run's frames are steps (push-relabel's), not augmentations.
const inSteps = () => run.count > 0 && Boolean(run.data.frames[0].operation);
ruleChoice.addEventListener("change", () => {
  if (held()) { ruleChoice.value = run.data.algorithm; return; }
  const { n } = store.state.at;
  editing.placeBefore = { rule: run.data.algorithm, n, end: n === run.lastFrame,
                          inSteps: inSteps() };
  solveBy(ruleChoice.value);
});
// The new rule's run opens where the runs compare: at the same
// augmentation, where both augment and it has one; else at its end (or
// its start), and the caption says which.
let kept = null;
stepping.addressed.push(() => {
  const before = editing.placeBefore;
  editing.placeBefore = null;
  if (!before || before.rule === run.data.algorithm) return null;
  const same = !before.end && before.n > 0 && !before.inSteps && !inSteps() &&
    before.n <= run.count;
  const n = before.n === 0 ? 0 : same ? before.n : run.lastFrame;
  const where = n === 0 ? "the start" : same ? "augmentation " + n : "the end";
  kept = { n, text: "(Kept from the " + before.rule + " rule: " + where +
    (n === run.lastFrame && !before.end ? ", as its " + (before.inSteps ? "step " : "augmentation ") +
      before.n + " has no match here" : "") + ".)" };
  return { n, k: 0 };
});
stepping.notes.push(({ n, k }) => (kept && kept.n === n && k === 0 ? kept.text : ""));
stepping.shown.push(({ n }) => { if (kept && kept.n !== n) kept = null; });
stepping.address.push(() => (run.data.algorithm === ownRule ? "" : "&algorithm=" + run.data.algorithm));
// The rule of the address, at the page's first start; a network in the
// address is solved by it when it is read.
const solveByAddress = () => {
  const addressedRule = new URLSearchParams(location.hash.slice(1)).get("algorithm");
  if (editable && addressedRule !== run.data.algorithm &&
      [...ruleChoice.options].some((option) => option.value === addressedRule)) {
    chooseRule(addressedRule);
    const step = new URLSearchParams(location.hash.slice(1)).get("step") || undefined;
    if (!addressedNetwork) Promise.resolve().then(() => solveBy(addressedRule, step));
  }
};
stepping.runs.push(() => {
  chooseRule(run.data.algorithm);
  ruleChoice.value = run.data.algorithm;
  if (!editing.ruled) solveByAddress();
  editing.ruled = true;
});
// An address changed by hand names the rule, the page's own where it names
// none.
window.addEventListener("hashchange", () => {
  const fields = new URLSearchParams(location.hash.slice(1));
  const named = fields.get("algorithm") || ownRule;
  if (editable && named !== run.data.algorithm &&
      [...ruleChoice.options].some((option) => option.value === named))
    solveBy(named, fields.get("step") || undefined);
});
