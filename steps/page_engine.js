// The program's engine, built to WebAssembly: it solves a network's text
// as the command line does, and writes the page of a network. It runs in
// the page (page_shell.js) and in Node.js, for the tests.
"use strict";
function wasmEngine(base64) {
  // The module uses WebAssembly's 128-bit vectors: a browser without them
  // refuses it, and the page plays the run it holds.
  const bytes = base64 === "" || typeof WebAssembly !== "object" ? null :
    Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
  const available = bytes !== null && WebAssembly.validate(bytes);
  const encoder = new TextEncoder(), decoder = new TextDecoder();
  let compiled = null, instance = null;
  // What a call wrote on the engine's files: 1 the trace, 2 the warnings
  // and refusals, 3 the result.
  let written = null;
  // Thrown by the engine's import `abandon`, when a refusal ends a call.
  const abandoned = new Error("abandoned");
  const badFile = 8;  // WASI's EBADF: the engine reads no file
  const imports = {
    env: { abandon: () => { throw abandoned; } },
    wasi_snapshot_preview1: {
      fd_write: (fd, vectors, count, total) => {
        const memory = instance.exports.memory.buffer;
        const view = new DataView(memory);
        let sum = 0;
        for (let i = 0; i < count; ++i) {
          const at = view.getUint32(vectors + 8 * i, true);
          const size = view.getUint32(vectors + 8 * i + 4, true);
          (written[fd] = written[fd] || []).push(new Uint8Array(memory, at, size).slice());
          sum += size;
        }
        view.setUint32(total, sum, true);
        return 0;
      },
      fd_read: () => badFile, fd_seek: () => badFile, fd_close: () => badFile,
      // The comparison's times, in nanoseconds.
      clock_time_get: (id, precision, at) => {
        const now = BigInt(Math.round(performance.now() * 1e6));
        new DataView(instance.exports.memory.buffer).setBigUint64(at, now, true);
        return 0;
      },
    },
  };
  const start = () => {
    if (!compiled) compiled = new WebAssembly.Module(bytes);
    instance = new WebAssembly.Instance(compiled, imports);
    instance.exports._initialize();
  };
  // Copies the bytes into the room the export `room` makes for them.
  const put = (bytes, room) => {
    const at = room(bytes.length);
    new Uint8Array(instance.exports.memory.buffer, at, bytes.length).set(bytes);
    return at;
  };
  const textOf = (fd) => {
    const parts = written[fd] || [];
    const bytes = new Uint8Array(parts.reduce((sum, p) => sum + p.length, 0));
    parts.reduce((at, p) => { bytes.set(p, at); return at + p.length; }, 0);
    return decoder.decode(bytes);
  };
  // Calls the export `name` on the text as `format`, with the places of
  // its vertices for a page; returns what it wrote, or throws the
  // program's message where the network was refused.
  const call = (name, text, { format = "maxflow", trace = false, name: file = "network",
                              algorithm = "", shape = "" } = {}, places = []) => {
    if (!available) throw new Error("this page has no engine");
    if (format !== "maxflow" && format !== "dimacs")
      throw new Error("the format is maxflow or dimacs, not " + format);
    if (!instance) start();
    written = {};
    const exports = instance.exports;
    put(encoder.encode(text), exports.text);
    // The room first: making it may grow the memory, which detaches any
    // view made over it before.
    const placesAt = exports.places(places.length / 2);
    new Float64Array(exports.memory.buffer, placesAt, places.length).set(places);
    const named = put(encoder.encode(String(file).replace(/\0/g, "") + "\0"), exports.name);
    const chosen = put(encoder.encode(String(algorithm).replace(/\0/g, "") + "\0"),
                       exports.algorithm);
    put(encoder.encode(String(shape).replace(/\0/g, "") + "\0"), exports.shape);
    const dimacs = format === "dimacs" ? 1 : 0;
    let status = 1;
    try {
      status = name === "run" ? exports.run(dimacs, named, chosen) :
        name === "compare" ? exports.compare(dimacs, named) :
        name === "generate" ? exports.generate(dimacs) :
        name === "digest" ? exports.digest() :
        exports.solve(dimacs, trace ? 1 : 0, named, chosen);
    } catch (error) {
      instance = null;  // left mid-call: the next call starts a fresh one
      if (error !== abandoned) throw error;
    }
    const messages = textOf(2);
    if (status !== 0) throw new Error(messages.replace(/\n$/, ""));
    return { trace: textOf(1), result: textOf(3),
             warnings: messages ? messages.replace(/\n$/, "").split("\n") : [] };
  };
  // The flows that solve kept, four numbers an edge (tail, head, capacity,
  // flow), copied out of the engine's memory.
  const flowsSolved = () => new Int32Array(instance.exports.memory.buffer,
                                           instance.exports.flows(),
                                           4 * instance.exports.flowCount()).slice();
  // The flows as [tail, head, capacity, flow] an edge, made when first
  // asked for: a dense network's are many arrays to make.
  const flowLists = (numbers) => {
    const flows = new Array(numbers.length / 4);
    for (let i = 0; i < flows.length; i++)
      flows[i] = [numbers[4 * i], numbers[4 * i + 1], numbers[4 * i + 2], numbers[4 * i + 3]];
    return flows;
  };

  const solve = (text, options = {}) => {
    const made = call("solve", text, options);
    const report = JSON.parse(made.result);
    const flowNumbers = flowsSolved();
    let flows = null;
    return {
      algorithm: report.algorithm, augmentations: report.augmentations,
      phases: report.phases || 0, pushes: report.pushes || 0, relabels: report.relabels || 0,
      maximumFlow: report.maximum_flow,
      // No cut where the source is the sink.
      cut: report.cut && { sourceSide: report.cut.source_side, edges: report.cut.edges,
                           capacity: report.cut.capacity },
      flowNumbers, edgeCount: flowNumbers.length / 4,
      get flows() { return flows || (flows = flowLists(flowNumbers)); },
      trace: options.trace ? made.trace : "", warnings: made.warnings,
    };
  };

  // What every algorithm does on the text, as --compare --json gives it.
  const compare = (text, options = {}) => JSON.parse(call("compare", text, options).result).comparison;

  // The network for practice of a recipe, KIND,VERTICES,SEED[,DIFFICULTY],
  // as the command line's --generate writes it in the format.
  const generate = (recipe, options = {}) => call("generate", recipe, options).result;

  // The SHA-256 of the text, in hexadecimal.
  const digest = (text) => call("digest", text).result;

  return { available, call, solve, compare, generate, digest };
}

module.exports = { wasmEngine };
