// The rule that solves the network: any of the program's, chosen in the
// page or by its address (#algorithm=dinic). The network shown is solved
// again by it, its vertices where they are, and every view follows: the
// frames, the residual view, the cut and the handout. Edits and files
// opened are solved by the rule shown (editing.algorithm).
const ruleChoice = $("algorithm");
ruleChoice.hidden = !editable;
// The page's own rule, the one it was written with, which an address that
// names none means.
const ownRule = ([...ruleChoice.options].find((option) => option.defaultSelected) ||
                 { value: "widest" }).value;
ruleChoice.value = data.algorithm;
const solveBy = (algorithm) => {
  const network = networkShown();
  editing.algorithm = algorithm;
  try {
    engine.show(networkText(network, "dimacs"), { format: "dimacs", name: network.name, algorithm },
                network.places.flat());
  } catch (error) {
    editing.algorithm = ruleChoice.value = data.algorithm;
    fileMessage.textContent = error.message;
    fileMessage.hidden = false;
  }
};
ruleChoice.addEventListener("change", () => {
  if (held()) ruleChoice.value = data.algorithm;
  else solveBy(ruleChoice.value);
});
stepping.address.push(() => (data.algorithm === ownRule ? "" : "&algorithm=" + data.algorithm));
editing.algorithm = data.algorithm;
// The rule of the address, at the page's first start; a network in the
// address is solved by it when it is read.
const addressedRule = new URLSearchParams(location.hash.slice(1)).get("algorithm");
if (editable && !editing.ruled && addressedRule !== data.algorithm &&
    [...ruleChoice.options].some((option) => option.value === addressedRule)) {
  editing.algorithm = addressedRule;
  if (!addressedNetwork) Promise.resolve().then(() => solveBy(addressedRule));
}
editing.ruled = true;
// An address changed by hand names the rule, the page's own where it names
// none.
window.addEventListener("hashchange", () => {
  const named = new URLSearchParams(location.hash.slice(1)).get("algorithm") || ownRule;
  if (editable && named !== data.algorithm &&
      [...ruleChoice.options].some((option) => option.value === named)) solveBy(named);
}, { signal });
