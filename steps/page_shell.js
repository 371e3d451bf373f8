// The page and its engine (base64, in the element #engine), which
// window.maxflow and the editor use: the page of any network, shown in
// place of this one, and this page as a file. Without the engine (a page
// built without it, or a browser without WebAssembly) the page plays the
// run it carries, and nothing more.
const engine = (() => {
  const source = document.getElementById("engine");
  const { available, call, solve } = wasmEngine(source ? source.textContent.trim() : "");
  // The page starts again on every network it shows: the start before
  // lets go of the window's and document's listeners through its signal.
  let running = null;
  const started = () => {
    if (running) running.abort();
    running = new AbortController();
    return running.signal;
  };
  // The body of the page shown as it was written, before its script
  // changed it: what "save page" writes, with this page's head.
  const script = document.currentScript;
  let pristine = document.body.outerHTML;
  // The warnings of the network shown, which the page says.
  let warnings = [];
  // Shows the page of the network written by the engine; `places` keeps
  // the vertices where the page had them.
  const show = (text, options, places) => {
    const made = call("page", text, options, places);
    // An edit is shown only where it reads as it looks, as --strict has it.
    if (options.strict && made.warnings.length) throw new Error(made.warnings.join("\n"));
    // The engine writes no style (this page's applies), and an empty style
    // element would be refused by the page's policy.
    const markup = made.result.replace("<style></style>", "");
    const page = new DOMParser().parseFromString(markup, "text/html");
    const body = markup.slice(markup.indexOf("<body>"), markup.lastIndexOf("</body>") + 7);
    pristine = body.replace("<script><\/script>", () => script.outerHTML);
    page.body.querySelector("script:not([type])").replaceWith(script);
    document.title = page.title;
    document.body.replaceWith(document.adoptNode(page.body));
    // A new run starts at its end, with the page's other settings kept.
    const kept = location.hash.slice(1).split("&").filter((f) => f && !f.startsWith("step="));
    history.replaceState(null, "", kept.length ? "#" + kept.join("&") : location.pathname);
    warnings = made.warnings;
    startPage(started());
  };
  // This page with the network shown in it, as one file, and the names of
  // its vertices, which no network file holds (page_editor.js reads them).
  const pageText = (names) => {
    const opening = (id) => "<script type=\"application/json\" id=\"" + id + "\">";
    const kept = opening("vertex-names") + JSON.stringify(names).replace(/</g, "\\u003c") +
      "<\/script>\n";
    const earlier = new RegExp(opening("vertex-names") + "[^<]*<\\/script>\\n?");
    const body = pristine.replace(earlier, "")
      .replace(opening("steps"), () => kept + opening("steps"));
    return "<!DOCTYPE html>\n<html lang=\"en\">" + document.head.outerHTML + "\n" + body +
      "\n</html>\n";
  };
  // What the editor keeps from one start of the page to the next: the
  // history of the network edited, and the choices (page_editor.js).
  const editing = { on: false, history: null, typing: "", formats: {}, opened: false,
                    unsaved: false, said: "", addressed: false, offered: false,
                    commanding: false };
  // The engine made ready, so that the first edit waits for no compiling.
  const warm = () => { if (available) call("solve", "p max 2 0\nn 1 s\nn 2 t\n", { format: "dimacs" }); };
  return { available, solve, show, started, pageText, warm, editing, warnings: () => warnings };
})();
