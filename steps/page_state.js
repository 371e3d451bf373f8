"use strict";
// The network the page edits, as a value, and what is done to it: edits
// that are pure functions from one network to the next, each refused with
// a reason in the page's words; the history of networks that undo and redo
// walk; and the network as text for an address or the browser's storage.
// Nothing here touches the page (node --test runs it).
//
// A network is { name, names, places, source, sink, edges }: vertex v has
// names[v - 1] (its number where the teacher gave none) and places[v - 1],
// [x, y] in the drawing; edges are [tail, head, capacity], by tail then
// head, as the page's drawing numbers them.

const pageState = (() => {
  const CapacityLimit = 2147483647;
  // How far from the drawing's middle a vertex may stand.
  const PlaceLimit = 1e6;
  // A vertex's box in the drawing, as the program's layout draws it.
  const BoxWidth = 80, BoxHeight = 50;
  const arrowText = " \u2192 ";

  // The network of a page's data, its vertices where `places` puts them.
  function networkOfData(data, places, names = []) {
    return {
      name: data.name, source: data.source, sink: data.sink,
      names: places.map((_, i) => names[i] || String(i + 1)),
      places: places.map(([x, y]) => [x, y]),
      edges: data.edges.map(([t, h, c]) => [t, h, c]),
    };
  }

  const vertexCount = (network) => network.places.length;
  const nameOf = (network, v) => network.names[v - 1];
  const edgeText = (network, [t, h]) => nameOf(network, t) + arrowText + nameOf(network, h);
  const edgeIndex = (network, t, h) => network.edges.findIndex(([a, b]) => a === t && b === h);
  const refused = (reason) => ({ refused: reason });
  // The edges by tail, then head, as the page's drawing numbers them.
  const inOrder = (edges) => edges.slice().sort((a, b) => a[0] - b[0] || a[1] - b[1]);
  const made = (network, said = "") => ({ network, said });

  // Whether a box at `place` would cover another vertex's than `except`.
  const covering = (network, place, except) => network.places.findIndex(([x, y], i) =>
    i + 1 !== except && Math.abs(x - place[0]) < BoxWidth && Math.abs(y - place[1]) < BoxHeight);

  const outside = (place) => !place.every((c) => Number.isFinite(c) && Math.abs(c) <= PlaceLimit);
  const outsideText = "a vertex stands at most " + PlaceLimit + " from the drawing's middle";

  const addVertex = (network, place) => {
    if (outside(place)) return refused(outsideText);
    const other = covering(network, place, 0);
    if (other >= 0)
      return refused("a new vertex there would cover " + nameOf(network, other + 1) +
                     ": choose an empty place");
    const v = vertexCount(network) + 1;
    return made({ ...network, names: network.names.concat([String(v)]),
                  places: network.places.concat([place]) });
  };

  const moveVertex = (network, v, place) => {
    if (outside(place)) return refused(outsideText);
    const other = covering(network, place, v);
    if (other >= 0)
      return refused(nameOf(network, v) + " would cover " + nameOf(network, other + 1) +
                     ": drop it in an empty place");
    return made({ ...network, places: network.places.map((p, i) => (i === v - 1 ? place : p)) });
  };

  // The vertices after v are numbered one lower, as the files number them,
  // and keep their names and places: what the teacher sees does not move.
  const deleteVertex = (network, v) => {
    if (v === network.source || v === network.sink)
      return refused("make another vertex the " + (v === network.source ? "source" : "sink") +
                     " first: a network keeps its source and its sink");
    const renumber = (w) => (w > v ? w - 1 : w);
    return made({
      ...network,
      names: network.names.filter((_, i) => i !== v - 1),
      places: network.places.filter((_, i) => i !== v - 1),
      edges: network.edges.filter(([t, h]) => t !== v && h !== v)
        .map(([t, h, c]) => [renumber(t), renumber(h), c]),
      source: renumber(network.source), sink: renumber(network.sink),
    });
  };

  const addEdge = (network, t, h, capacity = 1) => {
    if (t === h) return refused("an edge from a vertex to itself is not allowed");
    if (edgeIndex(network, t, h) >= 0)
      return refused(edgeText(network, [t, h]) + " is there already: change its capacity");
    return made({ ...network, edges: inOrder(network.edges.concat([[t, h, capacity]])) });
  };

  const deleteEdge = (network, i) =>
    made({ ...network, edges: network.edges.filter((_, j) => j !== i) });

  // A capacity as typed: a whole number from 0 to 2147483647, written in
  // decimal digits; 0 deletes the edge, and says so.
  const setCapacity = (network, i, typed) => {
    const text = String(typed).trim();
    const edge = network.edges[i];
    if (!/^\+?[0-9]+$/.test(text) || Number(text) > CapacityLimit)
      return refused(edgeText(network, edge) + ": a capacity is a whole number from 0 to " +
                     CapacityLimit + " (" + JSON.stringify(text) + ")");
    const capacity = Number(text);
    if (capacity === 0)
      return made(deleteEdge(network, i).network, "0 deletes the edge " + edgeText(network, edge) +
                  " (undo brings it back)");
    return made({ ...network,
                  edges: network.edges.map((e, j) => (j === i ? [e[0], e[1], capacity] : e)) });
  };

  const reverseEdge = (network, i) => {
    const [t, h, c] = network.edges[i];
    if (edgeIndex(network, h, t) >= 0)
      return refused(edgeText(network, [h, t]) + " is there already: change its capacity instead");
    return made({ ...network,
                  edges: inOrder(network.edges.map((e, j) => (j === i ? [h, t, c] : e))) });
  };

  // A name of at most 40 characters, shown in the drawing; none gives the
  // vertex its number.
  const NameLimit = 40;
  const rename = (network, v, typed) => {
    const name = String(typed).replace(/\s+/g, " ").trim() || String(v);
    if ([...name].length > NameLimit)
      return refused("a name has at most " + NameLimit + " characters");
    const other = network.names.findIndex((n, i) => n === name && i !== v - 1);
    if (other >= 0) return refused(JSON.stringify(name) + " names " + (other + 1) + " already");
    return made({ ...network, names: network.names.map((n, i) => (i === v - 1 ? name : n)) });
  };

  // v as the network's `end` ("source" or "sink"); when v is the other end,
  // the two change places, so that the network keeps both.
  const makeEnd = (network, end, v) => {
    const other = end === "source" ? "sink" : "source";
    const next = { ...network, [end]: v };
    if (network[other] === v) next[other] = network[end];
    return made(next);
  };

  const edits = { addVertex, moveVertex, deleteVertex, addEdge, deleteEdge, setCapacity,
                  reverseEdge, rename, makeEnd };

  // The first place, row by row, where a new vertex covers none.
  const freePlace = (network) => {
    for (let y = 60; ; y += 100)
      for (let x = 60; x < 60 + 140 * 8; x += 140)
        if (covering(network, [x, y], 0) < 0) return [x, y];
  };

  // A command typed for the keyboard, the vertices by number:
  //   2 -> 4 7      the edge 2 -> 4 of capacity 7 (added, or its capacity
  //                 changed; 0 deletes it; "->" or "→", the capacity 1
  //                 where none is given)
  //   vertex Bonn   a new vertex, in the first free place, named or not
  //   name 3 Bonn   a vertex named
  //   delete 3, delete 2 -> 4, reverse 2 -> 4, source 3, sink 4
  const commandHelp = "a command is \"2 -> 4 7\", \"vertex\", \"name 3 Bonn\", \"delete 3\", " +
    "\"delete 2 -> 4\", \"reverse 2 -> 4\", \"source 3\" or \"sink 4\"";
  const command = (network, typed) => {
    const text = String(typed).trim().replace(/\u2192/g, "->");
    const count = vertexCount(network);
    const vertex = (word) => {
      const v = /^[0-9]+$/.test(word) ? Number(word) : 0;
      return v >= 1 && v <= count ? v : 0;
    };
    const noVertex = (word) => refused("there is no vertex " + JSON.stringify(word) +
                                       ": the vertices are 1 to " + count);
    const edgeOf = (tail, head, then) => {
      const t = vertex(tail), h = vertex(head);
      if (!t) return noVertex(tail);
      if (!h) return noVertex(head);
      const i = edgeIndex(network, t, h);
      return i < 0 ? refused("there is no edge " + edgeText(network, [t, h])) : then(i);
    };
    let m = /^(\S+)\s*->\s*(\S+)(?:\s+(\S+))?$/.exec(text);
    if (m) {
      const t = vertex(m[1]), h = vertex(m[2]);
      if (!t) return noVertex(m[1]);
      if (!h) return noVertex(m[2]);
      const i = edgeIndex(network, t, h);
      if (i >= 0) return setCapacity(network, i, m[3] === undefined ? "1" : m[3]);
      if (m[3] === undefined) return addEdge(network, t, h);
      if (/^\+?0+$/.test(m[3]))
        return refused("there is no edge " + edgeText(network, [t, h]) + " for 0 to delete");
      const added = addEdge(network, t, h);
      return added.refused ? added :
        setCapacity(added.network, edgeIndex(added.network, t, h), m[3]);
    }
    m = /^vertex(?:\s+(.+))?$/i.exec(text);
    if (m) {
      const added = addVertex(network, freePlace(network));
      return m[1] === undefined ? added : rename(added.network, count + 1, m[1]);
    }
    if ((m = /^name\s+(\S+)\s+(.+)$/i.exec(text)))
      return vertex(m[1]) ? rename(network, vertex(m[1]), m[2]) : noVertex(m[1]);
    if ((m = /^(delete|reverse)\s+(\S+)\s*->\s*(\S+)$/i.exec(text)))
      return edgeOf(m[2], m[3], (i) => (m[1].toLowerCase() === "delete" ?
                                        deleteEdge(network, i) : reverseEdge(network, i)));
    if ((m = /^delete\s+(\S+)$/i.exec(text)))
      return vertex(m[1]) ? deleteVertex(network, vertex(m[1])) : noVertex(m[1]);
    if ((m = /^(source|sink)\s+(\S+)$/i.exec(text)))
      return vertex(m[2]) ? makeEnd(network, m[1].toLowerCase(), vertex(m[2])) : noVertex(m[2]);
    return refused(text === "" ? commandHelp : "not a command: " + JSON.stringify(text) +
                   "; " + commandHelp);
  };

  // The history: the networks before the one shown and those undone after
  // it, each at most HistoryLimit long; the networks share what an edit did
  // not change, so a long history holds little more than its edits.
  const HistoryLimit = 200;
  const historyOf = (network) => ({ past: [], present: network, future: [] });
  const recorded = (history, network) => ({
    past: history.past.concat([history.present]).slice(-HistoryLimit),
    present: network, future: [],
  });
  const undone = (history) => (history.past.length === 0 ? history : {
    past: history.past.slice(0, -1), present: history.past[history.past.length - 1],
    future: [history.present].concat(history.future).slice(0, HistoryLimit),
  });
  const redone = (history) => (history.future.length === 0 ? history : {
    past: history.past.concat([history.present]).slice(-HistoryLimit),
    present: history.future[0], future: history.future.slice(1),
  });

  // The network as compact JSON, what an address and the storage hold:
  // { n: name, v: [[x, y, name]], s, t, e: [[tail, head, capacity]] }, the
  // places rounded to a tenth and a name left out where it is the number.
  const keptForm = (network) => ({
    n: network.name, s: network.source, t: network.sink,
    v: network.places.map(([x, y], i) => {
      const place = [Math.round(x * 10) / 10, Math.round(y * 10) / 10];
      return network.names[i] === String(i + 1) ? place : place.concat([network.names[i]]);
    }),
    e: network.edges,
  });

  // The network of a kept form, as the editor would have made it: { network },
  // or { refused } with the first of the editor's rules it breaks.
  const NetworkNameLimit = 255, VertexLimit = 902;
  const readKept = (kept) => {
    const whole = (x, low, high) => Number.isInteger(x) && x >= low && x <= high;
    if (!kept || typeof kept !== "object" || !Array.isArray(kept.v) || !Array.isArray(kept.e) ||
        !kept.v.every((p) => Array.isArray(p) && (p.length === 2 ||
                                                   (p.length === 3 && typeof p[2] === "string"))) ||
        !kept.e.every((e) => Array.isArray(e) && e.length === 3))
      return refused("it holds no network");
    const count = kept.v.length;
    if (count < 1 || count > VertexLimit)
      return refused("a network has 1 to " + VertexLimit + " vertices, not " + count);
    if (kept.n !== undefined && typeof kept.n !== "string")
      return refused("its name is no text");
    if (kept.n !== undefined && [...kept.n].length > NetworkNameLimit)
      return refused("a network's name has at most " + NetworkNameLimit + " characters");
    if (!whole(kept.s, 1, count) || !whole(kept.t, 1, count))
      return refused("its " + (whole(kept.s, 1, count) ? "sink" : "source") + " is none of its " +
                     count + " vertices");
    const network = {
      name: kept.n === undefined ? "network" : kept.n, source: kept.s, sink: kept.t,
      names: [], places: kept.v.map(([x, y]) => [x, y]), edges: [],
    };
    for (const [i, [x, y]] of network.places.entries())
      if (outside([x, y]))
        return refused("vertex " + (i + 1) + " is placed at " + x + ", " + y + ": " + outsideText);
    for (const [i, p] of kept.v.entries()) {
      const v = i + 1;
      const named = rename({ ...network, names: network.names.concat([String(v)]) }, v,
                           p.length === 3 ? p[2] : "");
      if (named.refused) return refused("vertex " + v + ": " + named.refused);
      network.names = named.network.names;
    }
    for (let v = 1; v <= count; v++) {
      const other = covering(network, network.places[v - 1], v);
      if (other >= 0)
        return refused(nameOf(network, v) + " covers " + nameOf(network, other + 1) +
                       ": no two vertices stand on each other");
    }
    const pairs = new Set();
    for (const [t, h, c] of kept.e) {
      if (!whole(t, 1, count) || !whole(h, 1, count))
        return refused("an edge joins vertices the network does not have");
      if (t === h) return refused("an edge from a vertex to itself is not allowed");
      if (pairs.has(t + " " + h)) return refused(edgeText(network, [t, h]) + " is there twice");
      if (!whole(c, 0, CapacityLimit))
        return refused(edgeText(network, [t, h]) + ": a capacity is a whole number from 0 to " +
                       CapacityLimit);
      pairs.add(t + " " + h);
    }
    return { network: { ...network, edges: inOrder(kept.e.map(([t, h, c]) => [t, h, c])) } };
  };
  // The network of a kept form, or null where it is not one.
  const networkOfKept = (kept) => readKept(kept).network || null;

  // The address of a network: its kept form compressed (deflate) and written
  // in base64 for URLs, after "#net=". Promises, as compression is a stream.
  const AddressLimit = 32 * 1024;
  const base64Url = (bytes) => {
    let text = "";
    for (let i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
  };
  const bytesOfBase64Url = (text) => {
    const plain = atob(text.replace(/-/g, "+").replace(/_/g, "/"));
    return Uint8Array.from(plain, (c) => c.charCodeAt(0));
  };
  const streamed = async (bytes, stream) => {
    const through = new Blob([bytes]).stream().pipeThrough(stream);
    return new Uint8Array(await new Response(through).arrayBuffer());
  };
  // The bytes of a compressed address, inflated a piece at a time until
  // they pass `limit`: then null, whatever the address would make.
  const UnpackedLimit = 16 * 1024 * 1024;
  const inflated = async (bytes, limit) => {
    const reader = new Blob([bytes]).stream()
      .pipeThrough(new DecompressionStream("deflate-raw")).getReader();
    const pieces = [];
    let size = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      size += value.length;
      if (size > limit) {
        await reader.cancel();
        return null;
      }
      pieces.push(value);
    }
    const bytesMade = new Uint8Array(size);
    let at = 0;
    for (const piece of pieces) {
      bytesMade.set(piece, at);
      at += piece.length;
    }
    return bytesMade;
  };

  const addressOf = async (network) => {
    const json = new TextEncoder().encode(JSON.stringify(keptForm(network)));
    const packed = base64Url(await streamed(json, new CompressionStream("deflate-raw")));
    if (packed.length > AddressLimit)
      return refused("the network takes " + Math.ceil(packed.length / 1024) + " KB in an " +
                     "address, more than the " + AddressLimit / 1024 + " KB one holds: save " +
                     "the page instead");
    return { address: "net=" + packed };
  };

  // The network of an address's field "net=...": { network }, or { refused }
  // with why not.
  const networkOfAddress = async (field, limit = UnpackedLimit) => {
    let bytes = null;
    try {
      bytes = await inflated(bytesOfBase64Url(field), limit);
    } catch (error) {
      return refused("it is not an address the page writes");
    }
    if (!bytes)
      return refused("it unpacks to more than " + limit / (1024 * 1024) + " MB, more than " +
                     "any network the page holds");
    let kept = null;
    try {
      kept = JSON.parse(new TextDecoder().decode(bytes));
    } catch (error) {
      return refused("it is not an address the page writes");
    }
    return readKept(kept);
  };

  // The network as a file in the program's own format, or in DIMACS
  // ("dimacs"). A capacity is written as it is given. The own format holds
  // one edge between two vertices: a network with edges both ways between
  // two is DIMACS only. The names and places are the page's own, which no
  // format holds: a file numbers the vertices, and says so.
  const networkText = (network, format = "maxflow") => {
    const { source, sink, edges } = network;
    const vertices = vertexCount(network);
    // The name on the first line, which the reader skips, within the 100
    // bytes it skips: at most 80 bytes of UTF-8, whole characters.
    let name = "";
    for (const c of String(network.name || "network").replace(/[\u0000-\u001f\u007f]/g, " ")) {
      if (new TextEncoder().encode(name + c).length > 80) break;
      name += c;
    }
    const note = "written by the step-by-step page; its vertices by number";
    const lines = (head, prefix) => head.concat(edges.map(([t, h, c]) => prefix + t + " " + h +
                                                         " " + c)).join("\n") + "\n";
    if (format === "dimacs")
      return lines(["c " + name, "c " + note, "p max " + vertices + " " + edges.length,
                    "n " + source + " s", "n " + sink + " t"], "a ");
    if (format !== "maxflow") throw new Error("the format is maxflow or dimacs, not " + format);
    const pairs = new Set(edges.map(([t, h]) => t + " " + h));
    const both = edges.find(([t, h]) => pairs.has(h + " " + t));
    if (both)
      throw new Error("The program's own format holds one edge between two vertices, and this " +
                      "network has edges both ways between " + both[0] + " and " + both[1] +
                      ": save it as DIMACS.");
    return lines([name, "  " + note, "vertices edges " + vertices + " " + edges.length,
                  "source " + source + " ;", "sink " + sink + " ;"], "e ");
  };

  // Whether a text looks like a DIMACS file: its first line that is not a
  // comment (c) is the problem line "p max ...", as the command line says.
  const looksLikeDimacs = (text) => {
    const first = String(text).split("\n").map((line) => line.trim())
      .find((line) => line !== "" && !line.startsWith("c"));
    return first !== undefined && /^p[ \t]+max(\s|$)/.test(first);
  };

  return { edits, command, networkOfData, networkText, looksLikeDimacs, historyOf, recorded, undone, redone, HistoryLimit, keptForm,
           networkOfKept, readKept, addressOf, networkOfAddress, AddressLimit, CapacityLimit,
           NameLimit, NetworkNameLimit, PlaceLimit, UnpackedLimit };
})();

module.exports = pageState;
