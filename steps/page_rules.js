// The rule that solves the network: any of the program's, chosen in the
// page or by its address (#algorithm=dinic). The network shown is solved
// again by it, its vertices where they are, and every view follows: the
// frames, the residual view, the cut and the handout. Edits and files
// opened are solved by the rule shown (editing.algorithm).
"use strict";
const { engine } = require("./page_shell.js");
const { held, stepping, signal } = require("./page_stepping.js");
const { $, data, store, lastFrame } = require("./page_view.js");
const { editable, networkShown, editing, networkText, fileMessage, addressedNetwork
        } = require("./page_editor.js");

const ruleChoice = $("algorithm");
ruleChoice.hidden = !editable;
// The page's own rule, the one it was written with, which an address that
// names none means.
const ownRule = ([...ruleChoice.options].find((option) => option.defaultSelected) ||
                 { value: "widest" }).value;
ruleChoice.value = data.algorithm;
// The new rule's run opens at `step` (as the address writes it), or at
// its end.
const solveBy = (algorithm, step) => {
  const network = networkShown();
  editing.algorithm = algorithm;
  try {
    engine.show(networkText(network, "dimacs"),
                { format: "dimacs", name: network.name, algorithm, step },
                network.places.flat());
  } catch (error) {
    editing.algorithm = ruleChoice.value = data.algorithm;
    fileMessage.textContent = error.message;
    fileMessage.hidden = false;
  }
};
ruleChoice.addEventListener("change", () => {
  if (held()) ruleChoice.value = data.algorithm;
  // The same augmentation by the other rule, where it has one; the end
  // stays the end.
  else solveBy(ruleChoice.value, store.state.at.n === lastFrame ? undefined : String(store.state.at.n));
});
stepping.address.push(() => (data.algorithm === ownRule ? "" : "&algorithm=" + data.algorithm));
editing.algorithm = data.algorithm;
// The rule of the address, at the page's first start; a network in the
// address is solved by it when it is read.
const addressedRule = new URLSearchParams(location.hash.slice(1)).get("algorithm");
if (editable && !editing.ruled && addressedRule !== data.algorithm &&
    [...ruleChoice.options].some((option) => option.value === addressedRule)) {
  editing.algorithm = addressedRule;
  const step = new URLSearchParams(location.hash.slice(1)).get("step") || undefined;
  if (!addressedNetwork) Promise.resolve().then(() => solveBy(addressedRule, step));
}
editing.ruled = true;
// An address changed by hand names the rule, the page's own where it names
// none.
window.addEventListener("hashchange", () => {
  const fields = new URLSearchParams(location.hash.slice(1));
  const named = fields.get("algorithm") || ownRule;
  if (editable && named !== data.algorithm &&
      [...ruleChoice.options].some((option) => option.value === named))
    solveBy(named, fields.get("step") || undefined);
}, { signal });
