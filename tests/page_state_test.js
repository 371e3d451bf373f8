"use strict";
// The page's network as a value: its edits and their refusals, the
// history, and the network through an address and back (node --test).
const test = require("node:test");
const assert = require("node:assert");
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const state = require("../steps/page_state.js");
const { pageData } = require("./page_data.js");

const { edits } = state;
// 1 -> 2 -> 4 and 1 -> 3 -> 4, 3 named "Bonn", the boxes 200 apart.
const sample = () => ({
  name: "sample", source: 1, sink: 4, names: ["1", "2", "Bonn", "4"],
  places: [[0, 0], [200, 0], [200, 200], [400, 100]],
  edges: [[1, 2, 5], [1, 3, 2], [2, 4, 3], [3, 4, 7]],
});

test("each edit makes the network it says, and leaves the one it had", () => {
  const before = sample();
  const frozen = JSON.stringify(before);
  const cases = [
    ["a vertex in an empty place", edits.addVertex(before, [600, 0]),
     (n) => n.places.length === 5 && n.names[4] === "5" && n.places[4][0] === 600],
    ["a vertex moved", edits.moveVertex(before, 2, [200, -300]),
     (n) => n.places[1][1] === -300 && n.places[0][0] === 0],
    ["a new edge, in its place by tail and head", edits.addEdge(before, 2, 3),
     (n) => n.edges.length === 5 && n.edges[2].join() === "2,3,1"],
    ["a capacity", edits.setCapacity(before, 1, " 12 "), (n) => n.edges[1][2] === 12],
    ["the largest capacity", edits.setCapacity(before, 1, "2147483647"),
     (n) => n.edges[1][2] === 2147483647],
    ["an edge reversed", edits.reverseEdge(before, 0), (n) => n.edges[1].join() === "2,1,5"],
    ["a name", edits.rename(before, 2, "  Köln  am Rhein "), (n) => n.names[1] === "Köln am Rhein"],
    ["no name gives the number", edits.rename(before, 3, "  "), (n) => n.names[2] === "3"],
    ["the sink", edits.makeEnd(before, "sink", 3), (n) => n.sink === 3 && n.source === 1],
    ["the source made the sink: the two change places", edits.makeEnd(before, "sink", 1),
     (n) => n.sink === 1 && n.source === 4],
  ];
  for (const [what, result, holds] of cases) {
    assert.ok(result.network, what + ": " + result.refused);
    assert.ok(holds(result.network), what);
  }
  assert.strictEqual(JSON.stringify(before), frozen, "no edit changes the network it is given");
});

test("deleting a vertex numbers the later ones one lower, with their names and places", () => {
  const { network } = edits.deleteVertex(sample(), 2);
  assert.deepStrictEqual(network.names, ["1", "Bonn", "4"]);
  assert.deepStrictEqual(network.places, [[0, 0], [200, 200], [400, 100]]);
  assert.deepStrictEqual(network.edges, [[1, 2, 2], [2, 3, 7]]);
  assert.strictEqual(network.sink, 3);
});

test("an edit that cannot be made is refused with its reason, in the page's words", () => {
  const n = sample();
  const cases = [
    [edits.addEdge(n, 2, 2), "an edge from a vertex to itself is not allowed"],
    [edits.addEdge(n, 1, 2), "1 \u2192 2 is there already: change its capacity"],
    [edits.setCapacity(n, 2, "abc"),
     "2 \u2192 4: a capacity is a whole number from 0 to 2147483647 (\"abc\")"],
    [edits.setCapacity(n, 1, "2147483648"),
     "1 \u2192 Bonn: a capacity is a whole number from 0 to 2147483647 (\"2147483648\")"],
    [edits.setCapacity(n, 2, "-1"),
     "2 \u2192 4: a capacity is a whole number from 0 to 2147483647 (\"-1\")"],
    [edits.setCapacity(n, 2, "1.5"),
     "2 \u2192 4: a capacity is a whole number from 0 to 2147483647 (\"1.5\")"],
    [edits.setCapacity(n, 2, "0x10"),
     "2 \u2192 4: a capacity is a whole number from 0 to 2147483647 (\"0x10\")"],
    [edits.reverseEdge({ ...n, edges: n.edges.concat([[2, 1, 1]]) }, 0),
     "2 \u2192 1 is there already: change its capacity instead"],
    [edits.deleteVertex(n, 1), "make another vertex the source first: a network keeps its " +
     "source and its sink"],
    [edits.deleteVertex(n, 4), "make another vertex the sink first: a network keeps its " +
     "source and its sink"],
    [edits.moveVertex(n, 2, [230, 180]), "2 would cover Bonn: drop it in an empty place"],
    [edits.addVertex(n, [390, 80]), "a new vertex there would cover 4: choose an empty place"],
    [edits.addVertex(n, [1e6 + 1, 0]), "a vertex stands at most 1000000 from the drawing's middle"],
    [edits.moveVertex(n, 2, [0, -Infinity]),
     "a vertex stands at most 1000000 from the drawing's middle"],
    [edits.rename(n, 2, "Bonn"), "\"Bonn\" names 3 already"],
    [edits.rename(n, 2, "x".repeat(41)), "a name has at most 40 characters"],
  ];
  for (const [result, reason] of cases) {
    assert.strictEqual(result.network, undefined, reason);
    assert.strictEqual(result.refused, reason);
  }
});

test("a capacity of 0 deletes the edge, and says so", () => {
  const result = edits.setCapacity(sample(), 1, "0");
  assert.strictEqual(result.said, "0 deletes the edge 1 \u2192 Bonn (undo brings it back)");
  assert.deepStrictEqual(result.network.edges, [[1, 2, 5], [2, 4, 3], [3, 4, 7]]);
});

test("the history walks back and forth, forgets what was undone at an edit, and is bounded", () => {
  const a = sample();
  const b = edits.addVertex(a, [600, 0]).network;
  const c = edits.addEdge(b, 4, 5).network;
  let history = state.recorded(state.recorded(state.historyOf(a), b), c);
  history = state.undone(state.undone(history));
  assert.strictEqual(history.present, a);
  assert.strictEqual(state.undone(history), history, "nothing before the first");
  history = state.redone(history);
  assert.strictEqual(history.present, b);
  history = state.recorded(history, a);
  assert.deepStrictEqual(history.future, [], "an edit after an undo forgets what was undone");
  assert.strictEqual(state.redone(history), history);
  for (let i = 0; i < state.HistoryLimit + 50; i++)
    history = state.recorded(history, edits.moveVertex(history.present, 1, [0, -i * 100]).network);
  assert.strictEqual(history.past.length, state.HistoryLimit);
  // The networks share what an edit left alone.
  assert.strictEqual(history.past[0].edges, history.present.edges);
});

// A random network of up to 40 vertices with names, some long and
// accented, and places anywhere no box covers another.
const randomNetwork = (seed) => {
  let x = seed * 2654435761 % 4294967296 || 1;
  const next = (n) => { x = (x * 1103515245 + 12345) % 2147483648; return x % n; };
  const count = 2 + next(39);
  const names = Array.from({ length: count }, (_, i) =>
    next(3) === 0 ? "Vertex \u00e9\u00e8 " + i + " \ud83d\ude00".repeat(next(3)) : String(i + 1));
  // Anywhere on a grid of cells wider than a box, so that none covers another.
  const places = Array.from({ length: count }, (_, i) =>
    [(i % 9) * 150 - 5000 + next(600) / 9, Math.floor(i / 9) * 100 + next(400) / 9]);
  const edges = [];
  for (let i = 0; i < next(3 * count); i++) {
    const t = 1 + next(count), h = 1 + next(count);
    if (t !== h && !edges.some(([a, b]) => a === t && b === h))
      edges.push([t, h, next(4) === 0 ? 2147483647 : next(50)]);
  }
  edges.sort((a, b) => a[0] - b[0] || a[1] - b[1]);
  return { name: "random " + seed, source: 1 + next(count), sink: 1 + next(count), names,
           places, edges };
};

test("200 random networks go through an address and back, their places to a tenth", async () => {
  for (let seed = 1; seed <= 200; seed++) {
    const network = randomNetwork(seed);
    const made = await state.addressOf(network);
    assert.ok(made.address && made.address.startsWith("net="), made.refused);
    assert.match(made.address.slice(4), /^[A-Za-z0-9_-]+$/, "URL-safe");
    const { network: back, refused } = await state.networkOfAddress(made.address.slice(4));
    const rounded = { ...network, places: network.places.map(([px, py]) =>
      [Math.round(px * 10) / 10, Math.round(py * 10) / 10]) };
    assert.deepStrictEqual(back, rounded, "seed " + seed + ": " + refused);
  }
});

test("a network too large for an address is told so, with its size", async () => {
  const count = 400;
  const edges = [];
  for (let t = 1; t <= count; t++)
    for (let h = 1; h <= count; h += 7)
      if (t !== h) edges.push([t, h, (t * 7919 + h * 104729) % 1000003]);
  const network = { name: "large", source: 1, sink: count, names: [], places: [], edges };
  for (let v = 1; v <= count; v++) {
    network.names.push(String(v));
    network.places.push([v * 97 % 1000, v * 31 % 1000]);
  }
  const made = await state.addressOf(network);
  assert.match(made.refused,
               /^the network takes \d+ KB in an address, more than the 32 KB one holds/);
});

test("a kept network is the editor's, or refused with the first of its rules it breaks",
     async () => {
  const good = state.keptForm(sample());
  const cases = [
    [null, "it holds no network"], [7, "it holds no network"], [{}, "it holds no network"],
    [{ ...good, v: [[0, "a"], ...good.v.slice(1)] },
     "vertex 1 is placed at 0, a: a vertex stands at most 1000000 from the drawing's middle"],
    [{ ...good, v: Array.from({ length: 903 }, (_, i) => [i * 100, 0]) },
     "a network has 1 to 902 vertices, not 903"],
    [{ ...good, v: [] }, "a network has 1 to 902 vertices, not 0"],
    [{ ...good, v: [[0, 0, 5]] }, "it holds no network"],
    [{ ...good, n: "x".repeat(10000) }, "a network's name has at most 255 characters"],
    [{ ...good, s: 9 }, "its source is none of its 4 vertices"],
    [{ ...good, t: 0 }, "its sink is none of its 4 vertices"],
    [{ ...good, v: [[1e308, 0], ...good.v.slice(1)] },
     "vertex 1 is placed at 1e+308, 0: a vertex stands at most 1000000 from the drawing's middle"],
    [{ ...good, v: [[0, 0], [200, 0, "x".repeat(41)], ...good.v.slice(2)] },
     "vertex 2: a name has at most 40 characters"],
    [{ ...good, v: [[0, 0, "Bonn"], ...good.v.slice(1)] }, "vertex 3: \"Bonn\" names 1 already"],
    [{ ...good, v: [[0, 0], [1, 1], ...good.v.slice(2)] }, "1 covers 2: no two vertices stand " +
     "on each other"],
    [{ ...good, e: [[1, 5, 1]] }, "an edge joins vertices the network does not have"],
    [{ ...good, e: [[2, 2, 1]] }, "an edge from a vertex to itself is not allowed"],
    [{ ...good, e: [[1, 2, 1], [1, 2, 3]] }, "1 \u2192 2 is there twice"],
    [{ ...good, e: [[1, 2, -1]] }, "1 \u2192 2: a capacity is a whole number from 0 to 2147483647"],
    [{ ...good, e: [[1, 2, 2147483648]] },
     "1 \u2192 2: a capacity is a whole number from 0 to 2147483647"],
  ];
  for (const [kept, reason] of cases) {
    assert.strictEqual(state.networkOfKept(kept), null, JSON.stringify(kept).slice(0, 80));
    assert.strictEqual(state.readKept(kept).refused, reason);
  }
  assert.deepStrictEqual(state.networkOfKept(good), sample());
  assert.deepStrictEqual(state.readKept({ ...good, e: [[1, 2, 2147483647]] }).network.edges,
                         [[1, 2, 2147483647]]);
  // Through an address: the rule broken is said.
  const address = async (kept) => {
    const json = new TextEncoder().encode(JSON.stringify(kept));
    const packed = new Uint8Array(await new Response(new Blob([json]).stream()
      .pipeThrough(new CompressionStream("deflate-raw"))).arrayBuffer());
    return Buffer.from(packed).toString("base64url");
  };
  assert.deepStrictEqual(await state.networkOfAddress(await address(good)), { network: sample() });
  assert.strictEqual((await state.networkOfAddress(await address({ ...good, s: 9 }))).refused,
                     "its source is none of its 4 vertices");
  assert.strictEqual((await state.networkOfAddress("not an address!")).refused,
                     "it is not an address the page writes");
  assert.strictEqual((await state.networkOfAddress("AAAA")).refused,
                     "it is not an address the page writes");
});

test("an address is inflated only up to its limit, however much it would make", async () => {
  // A name of 2 MB, and 2 MB of "[": small addresses, each past a 1 MB limit.
  const packed = async (text) => {
    const bytes = new Uint8Array(await new Response(new Blob([text]).stream()
      .pipeThrough(new CompressionStream("deflate-raw"))).arrayBuffer());
    return Buffer.from(bytes).toString("base64url");
  };
  const limit = 1024 * 1024;
  for (const text of [JSON.stringify({ ...state.keptForm(sample()), n: "x".repeat(2 * limit) }),
                      "[".repeat(2 * limit)]) {
    const field = await packed(text);
    assert.ok(field.length < 10000, "the address is small: " + field.length);
    assert.strictEqual((await state.networkOfAddress(field, limit)).refused,
                       "it unpacks to more than 1 MB, more than any network the page holds");
  }
});

test("a text looks like DIMACS where its first line not a comment is p max", () => {
  const cases = [["c a comment\n\np max 4 5\nn 1 s\n", true], ["p max 2 1\n", true],
                 ["  p\tmax 2 1", true], ["sample\n\nvertices edges 4 5\n", false],
                 ["p min 2 1\n", false], ["p maximum 2 1\n", false], ["", false]];
  for (const [text, looks] of cases)
    assert.strictEqual(state.looksLikeDimacs(text), looks, JSON.stringify(text));
});

// What `save network` and maxflow.network() write, read back by the program.
test("the network shown, written in either format, is the network the program reads", () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "maxflow-text-"));
  const solved = (text, dimacs) => {
    const file = path.join(folder, dimacs ? "net.max" : "net.txt");
    fs.writeFileSync(file, text);
    const run = execFileSync(process.env.MAXFLOW, ["--json", "--cut", "--flows", "--strict",
                                                   ...(dimacs ? ["--format=dimacs"] : []), file]);
    return JSON.parse(run);
  };
  const twelve = path.join(process.env.EXAMPLES, "twelve-vertices.txt");
  const original = solved(fs.readFileSync(twelve, "utf8"), false);
  const data = pageData(twelve);
  const network = state.networkOfData(data, data.places);
  assert.strictEqual(network.places.length, 12);
  for (const format of ["maxflow", "dimacs"]) {
    const again = solved(state.networkText(network, format), format === "dimacs");
    assert.deepEqual(again, original, format);
  }
  // A name that would break the first line, or pass the bytes the reader
  // skips in accented letters, and a network of no edges.
  const bare = { name: "a\nname\u0000" + "x".repeat(200), names: ["1", "2", "3"],
                 places: [[0, 0], [100, 0], [200, 0]], source: 2, sink: 3, edges: [] };
  assert.equal(solved(state.networkText(bare, "dimacs"), true).maximum_flow, 0);
  assert.equal(state.networkText(bare).split("\n")[0].length, 80);
  const accented = { ...bare, name: "\u00e9t\u00e9 ".repeat(40), edges: [[2, 3, 5]] };
  const first = state.networkText(accented).split("\n")[0];
  assert.ok(Buffer.byteLength(first) <= 80 && first.startsWith("\u00e9t\u00e9"), first);
  assert.equal(solved(state.networkText(accented), false).maximum_flow, 5);
  // Edges both ways between two vertices: DIMACS alone holds them.
  const both = { ...bare, names: ["1", "2"], places: [[0, 0], [100, 0]], source: 1, sink: 2,
                 edges: [[1, 2, 4], [2, 1, 3]] };
  assert.throws(() => state.networkText(both), /edges both ways between 1 and 2/);
  assert.equal(solved(state.networkText(both, "dimacs"), true).maximum_flow, 4);
  assert.throws(() => state.networkText(both, "csv"), /maxflow or dimacs/);
  fs.rmSync(folder, { recursive: true });
});

test("a command typed makes the edit it names, or says what a command is", () => {
  const start = { name: "keys", source: 1, sink: 2, names: ["1", "2"],
                  places: [[60, 60], [200, 60]], edges: [] };
  const steps = [
    ["vertex", (n) => n.places.length === 3 && state.edits.moveVertex(n, 3, n.places[2]).network],
    ["vertex Bonn", (n) => n.names[3] === "Bonn"],
    ["1 -> 3 7", (n) => JSON.stringify(n.edges) === "[[1,3,7]]"],
    ["3 \u2192 2", (n) => JSON.stringify(n.edges) === "[[1,3,7],[3,2,1]]"],
    ["  3->2   5 ", (n) => JSON.stringify(n.edges) === "[[1,3,7],[3,2,5]]"],
    ["1 -> 4 2", (n) => JSON.stringify(n.edges) === "[[1,3,7],[1,4,2],[3,2,5]]"],
    ["name 4 K\u00f6ln", (n) => n.names[3] === "K\u00f6ln"],
    ["reverse 3 -> 2", (n) => JSON.stringify(n.edges) === "[[1,3,7],[1,4,2],[2,3,5]]"],
    ["delete 1 -> 4", (n) => JSON.stringify(n.edges) === "[[1,3,7],[2,3,5]]"],
    ["SOURCE 3", (n) => n.source === 3 && n.sink === 2],
    ["sink 1", (n) => n.sink === 1],
    ["delete 4", (n) => n.places.length === 3],
  ];
  let network = start;
  for (const [typed, holds] of steps) {
    const result = state.command(network, typed);
    assert.ok(result.network, typed + ": " + result.refused);
    assert.ok(holds(result.network), typed);
    network = result.network;
  }
  // No new vertex covers another.
  const places = network.places;
  for (let i = 0; i < places.length; i++)
    for (let j = i + 1; j < places.length; j++)
      assert.ok(Math.abs(places[i][0] - places[j][0]) >= 80 ||
                Math.abs(places[i][1] - places[j][1]) >= 50, "vertices " + i + " and " + j);
  assert.strictEqual(state.command(network, "2 -> 3 0").said,
                     "0 deletes the edge 2 \u2192 3 (undo brings it back)");
  const help = "a command is \"2 -> 4 7\", \"vertex\", \"name 3 Bonn\", \"delete 3\", " +
    "\"delete 2 -> 4\", \"reverse 2 -> 4\", \"source 3\" or \"sink 4\"";
  const refusals = [
    ["", help], ["frob", "not a command: \"frob\"; " + help],
    ["1 -> 9 3", "there is no vertex \"9\": the vertices are 1 to 3"],
    ["x -> 2", "there is no vertex \"x\": the vertices are 1 to 3"],
    ["1 -> 1 3", "an edge from a vertex to itself is not allowed"],
    ["1 -> 2 abc", "1 \u2192 2: a capacity is a whole number from 0 to 2147483647 (\"abc\")"],
    ["1 -> 2 0", "there is no edge 1 \u2192 2 for 0 to delete"],
    ["delete 1 -> 2", "there is no edge 1 \u2192 2"],
    ["delete 3", "make another vertex the source first: a network keeps its source and its sink"],
    ["name 7 x", "there is no vertex \"7\": the vertices are 1 to 3"],
  ];
  for (const [typed, reason] of refusals)
    assert.strictEqual(state.command(network, typed).refused, reason, typed);
});
