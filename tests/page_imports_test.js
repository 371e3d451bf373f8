"use strict";
// No name crosses the page's script files but through an import: every
// name a file uses is its own, the language's or the browser's, or one it
// imports by require() from the file that exports it (node --test; run by
// node alone with --list, it lists each name that crosses).
const test = require("node:test");
const assert = require("node:assert");
const fs = require("node:fs");
const path = require("node:path");

const folder = process.env.STEPS || path.join(__dirname, "..", "steps");

// The file's tokens, with its comments, strings and regular expressions
// taken out (a template's ${...} parts are kept: they are code).
const tokensOf = (text) => {
  const tokens = [];
  const afterValue = () => {
    const last = tokens[tokens.length - 1];
    return last && (/^[\w$]/.test(last.text) && !["return", "typeof", "case", "in", "of"]
      .includes(last.text) || last.text === ")" || last.text === "]");
  };
  let i = 0, depth = 0;
  const templates = [];  // the brace depth at which each open template's ${ began
  const push = (text) => tokens.push({ text, depth });
  const skipTemplate = () => {  // from inside a template's text to its end or its next ${
    while (i < text.length) {
      if (text[i] === "\\") { i += 2; continue; }
      if (text[i] === "`") { i++; return; }
      if (text[i] === "$" && text[i + 1] === "{") { i += 2; templates.push(depth); depth++; return; }
      i++;
    }
  };
  while (i < text.length) {
    const c = text[i];
    if (/\s/.test(c)) { i++; continue; }
    if (text.startsWith("//", i)) { i = text.indexOf("\n", i); if (i < 0) break; continue; }
    if (text.startsWith("/*", i)) { i = text.indexOf("*/", i) + 2; continue; }
    if (c === "\"" || c === "'") {
      let j = i + 1;
      while (text[j] !== c) j += text[j] === "\\" ? 2 : 1;
      i = j + 1;
      push("\"\"");
      continue;
    }
    if (c === "`") { i++; skipTemplate(); push("\"\""); continue; }
    if (c === "/" && !afterValue()) {
      let j = i + 1, inClass = false;
      while (text[j] !== "/" || inClass) {
        if (text[j] === "\\") j++;
        else if (text[j] === "[") inClass = true;
        else if (text[j] === "]") inClass = false;
        j++;
      }
      j++;
      while (/[a-z]/.test(text[j])) j++;
      i = j;
      push("\"\"");
      continue;
    }
    const word = /^[A-Za-z_$][\w$]*/.exec(text.slice(i, i + 80));
    if (word) { push(word[0]); i += word[0].length; continue; }
    const number = /^\d[\w.]*/.exec(text.slice(i, i + 40));
    if (number) { push("0"); i += number[0].length; continue; }
    if (c === "}" && templates.length && templates[templates.length - 1] === depth - 1) {
      templates.pop();
      depth--;
      i++;
      skipTemplate();
      continue;
    }
    if (text.startsWith("...", i)) { push("..."); i += 3; continue; }
    if (text.startsWith("=>", i)) { push("=>"); i += 2; continue; }
    if ("([{".includes(c)) { push(c); depth++; i++; continue; }
    if (")]}".includes(c)) { depth--; push(c); i++; continue; }
    push(c);
    i++;
  }
  return tokens;
};

// Whether the declaration at tokens[i] binds what a require() returns.
const isImport = (tokens, i) => {
  if (!["const", "let", "var"].includes(tokens[i].text)) return false;
  let j = i + 1;
  if (tokens[j].text === "{" || tokens[j].text === "[") {
    while (tokens[j + 1].depth > tokens[i + 1].depth) j++;
    j++;
  }
  return tokens[j + 1] && tokens[j + 1].text === "=" && tokens[j + 2] &&
    tokens[j + 2].text === "require";
};

// The words that name no variable.
const keywords = new Set(("const let var function class return if else for while do of in new " +
  "typeof instanceof delete void throw try catch finally switch case default break continue " +
  "this null undefined true false async await yield static get set extends super").split(" "));

// The tokens from the bracket that holds tokens[at] to the one that
// closes it, or the whole file.
const groupAround = (tokens, at) => {
  const depth = tokens[at].depth;
  if (depth === 0) return [0, tokens.length];
  let from = at, to = at;
  while (!(tokens[from].depth === depth - 1 && "([{".includes(tokens[from].text))) from--;
  while (!(tokens[to].depth === depth - 1 && ")]}".includes(tokens[to].text))) to++;
  return [from, to];
};
// Where a name declared at tokens[anchor] is seen: the block around it, or
// around the parenthesis it stands in (a loop's, a function's parameters).
const scopeOf = (tokens, anchor) => {
  const [from, to] = groupAround(tokens, anchor);
  return tokens[from].text === "(" ? groupAround(tokens, from) : [from, to];
};

// Every name the file binds, each with the tokens it is seen in: its
// variables, functions, classes, parameters and the names it imports; or
// at its top alone, what another file could reach if the files shared one
// scope, not counting what it imports.
const bindingsIn = (tokens, topOnly = false) => {
  const found = [];
  const bind = (name, anchor, scope = scopeOf(tokens, anchor)) => found.push({ name, scope });
  // A function's body from its first token: a block, or an arrow's
  // expression, which ends at a comma or a semicolon, or where its
  // bracket closes.
  const bodyFrom = (start) => {
    const depth = tokens[start].depth;
    let end = start;
    if (tokens[start].text === "{") {
      end++;
      while (tokens[end].depth > depth) end++;
      return [start, end];
    }
    while (end + 1 < tokens.length && tokens[end + 1].depth >= depth &&
           !(tokens[end + 1].depth === depth && [",", ";"].includes(tokens[end + 1].text)))
      end++;
    return [start, end];
  };
  const word = (text) => /^[A-Za-z_$]/.test(text);
  const pattern = (at, anchor) => {  // the names bound by a pattern that starts at tokens[at]
    const open = tokens[at].text;
    if (open !== "{" && open !== "[") { if (word(open)) bind(open, anchor); return; }
    const bottom = tokens[at].depth;
    for (let j = at + 1; j < tokens.length && tokens[j].depth > bottom; j++) {
      const t = tokens[j].text, next = tokens[j + 1] && tokens[j + 1].text;
      if (word(t) && next !== ":" && tokens[j - 1].text !== "=" &&
          (next === "," || next === "}" || next === "]" || next === "="))
        bind(t, anchor);
    }
  };
  // The names between a parameter list's brackets, seen in it and in the
  // function's body, which starts at tokens[body].
  const parameters = (open, close, body) => {
    const scope = [open, bodyFrom(body)[1]];
    for (let k = open + 1; k < close; k++) {
      const w = tokens[k].text, prev = tokens[k - 1].text, next = tokens[k + 1].text;
      if (word(w) && prev !== "=" && prev !== ":" && next !== ":" && tokens[k].depth ===
          tokens[open].depth + 1 || word(w) && (next === "," || next === "}" || next === "]") &&
          prev !== ":" && prev !== "=") bind(w, open, scope);
    }
  };
  tokens.forEach((t, i) => {
    if (topOnly && t.depth !== 0) return;
    if (topOnly && isImport(tokens, i)) return;
    if (["const", "let", "var"].includes(t.text)) {
      pattern(i + 1, i);
      // const a = 1, b = 2: the names after commas at the declaration's depth
      for (let j = i + 2; j < tokens.length; j++) {
        if (tokens[j].depth < t.depth || tokens[j].text === ";") break;
        if (tokens[j].depth === t.depth && tokens[j].text === ",") pattern(j + 1, i);
        if (tokens[j].depth === t.depth && ["const", "let", "var", "if", "for", "return"]
          .includes(tokens[j].text)) break;
      }
    }
    if ((t.text === "function" || t.text === "class") && word(tokens[i + 1].text))
      bind(tokens[i + 1].text, i);
    if (topOnly) return;
    if (t.text === "catch" && tokens[i + 1].text === "(") pattern(i + 2, i + 1);
    if (t.text === "=>") {  // an arrow's parameters: a name, or the parenthesis before
      const before = tokens[i - 1];
      if (word(before.text)) bind(before.text, i - 1, [i - 1, bodyFrom(i + 1)[1]]);
      else if (before.text === ")") {
        let j = i - 2;
        while (tokens[j].depth > before.depth || tokens[j].text !== "(") j--;
        parameters(j, i - 1, i + 1);
      }
    }
    // A function's parameters, and a method's: name(...) { ... }
    if (t.text === "(" && i > 0) {
      let close = i + 1;
      while (tokens[close].depth > t.depth) close++;
      const before = tokens[i - 1].text;
      if (before === "function" || tokens[i - 2] && tokens[i - 2].text === "function" ||
          word(before) && !keywords.has(before) && tokens[close + 1] &&
          tokens[close + 1].text === "{")
        parameters(i, close, close + 1);
    }
  });
  return found;
};

// The names the file uses, each where: every word not read as a property
// (after a dot, or before a colon in an object), nor a keyword.
const usesIn = (tokens) => {
  const uses = [];
  tokens.forEach((t, i) => {
    if (!/^[A-Za-z_$]/.test(t.text) || keywords.has(t.text)) return;
    const prev = tokens[i - 1], next = tokens[i + 1];
    if (prev && (prev.text === "." || prev.text === "?.")) return;
    if (next && next.text === ":" && prev && (prev.text === "{" || prev.text === ",")) return;
    uses.push({ name: t.text, at: i });
  });
  return uses;
};

// The names a file uses where none of its own bindings is seen.
const unboundIn = (tokens) => {
  const bindings = bindingsIn(tokens);
  return new Set(usesIn(tokens).filter(({ name, at }) => !bindings.some((b) =>
    b.name === name && b.scope[0] <= at && at <= b.scope[1])).map(({ name }) => name));
};
const topOf = (tokens) => new Set(bindingsIn(tokens, true).map(({ name }) => name));

const files = fs.readdirSync(folder).filter((f) => f.endsWith(".js")).sort();
const parsed = new Map(files.map((f) => {
  const tokens = tokensOf(fs.readFileSync(path.join(folder, f), "utf8"));
  return [f, { unbound: unboundIn(tokens), top: topOf(tokens) }];
}));

// Where each name a file uses but does not declare is declared at the top
// of another file.
const crossings = () => {
  const found = [];
  for (const [file, { unbound }] of parsed) {
    for (const name of unbound) {
      const owners = [...parsed].filter(([f, p]) => f !== file && p.top.has(name)).map(([f]) => f);
      if (owners.length) found.push(file + " uses " + name + " of " + owners.join(", "));
    }
  }
  return found;
};

// What each file imports: { from, names } for each require("./x.js"),
// names null where the whole module is bound to one name.
// A require() alone makes a module for what it does, and binds nothing.
const importsOf = (text) => [...text.matchAll(
  /^(?:const (\{[^}]*\}|[\w$]+) = )?require\("\.\/([\w.]+)"\);/gm)].map(([, bound, from]) => ({
  from, names: bound === undefined ? [] : bound.startsWith("{") ?
    bound.slice(1, -1).split(",").map((n) => n.trim()) : null,
}));
// What a file exports: the names of its module.exports = { ... }, or null
// where it exports one value.
const exportsOf = (text) => {
  const list = /^module\.exports = \{([^}]*)\};/m.exec(text);
  if (list) return list[1].split(",").map((n) => n.trim()).filter((n) => n);
  return /^module\.exports = [\w$]+;/m.test(text) ? null : [];
};
const texts = new Map(files.map((f) => [f, fs.readFileSync(path.join(folder, f), "utf8")]));

if (require.main === module && process.argv.includes("--list")) {
  for (const line of crossings()) console.log(line);
} else {
  test("every name that crosses the page's files is imported", () => {
    assert.deepStrictEqual(crossings(), []);
  });
  test("every name imported is exported by the file it names, once made", () => {
    const wrong = [];
    for (const [file, text] of texts) {
      for (const { from, names } of importsOf(text)) {
        if (!texts.has(from)) { wrong.push(file + " imports " + from + ", which is no script"); continue; }
        const exported = exportsOf(texts.get(from));
        if ((names === null) !== (exported === null)) wrong.push(file + " binds " + from + " whole");
        for (const name of names || [])
          if (!exported.includes(name)) wrong.push(file + " imports " + name + " of " + from);
      }
    }
    assert.deepStrictEqual(wrong, []);
  });
  test("no module exports a name it assigns again, whose importers would keep the old value", () => {
    const wrong = [];
    for (const [file, text] of texts)
      for (const name of exportsOf(text) || [])
        if (new RegExp("^(let|var) " + name.replace(/\$/g, "\\$") + "\\b", "m").test(text))
          wrong.push(file + " exports " + name);
    assert.deepStrictEqual(wrong, []);
  });
  test("the imports make no circle, and every script is reached from the page's start", () => {
    const reached = new Set(), open = new Set();
    const visit = (file, trail) => {
      assert.ok(!open.has(file), "a circle: " + trail.concat([file]).join(" -> "));
      if (reached.has(file)) return;
      open.add(file);
      for (const { from } of importsOf(texts.get(file))) visit(from, trail.concat([file]));
      open.delete(file);
      reached.add(file);
    };
    visit("page.js", []);
    for (const lasting of ["page_shell.js", "page_modules.js"]) visit(lasting, []);
    assert.deepStrictEqual(files.filter((f) => !reached.has(f)), []);
  });
  test("the reading finds what a shared scope would share", () => {
    // Two files in one scope, as the page's were once joined: the use of
    // a's names from b must be found, and b's own and imported ones not.
    const a = tokensOf("const shown = 1, { at, beside: other } = x;\nfunction step(n) { return n; }\n" +
                       "let counted = `${shown}`;\n");
    const b = tokensOf("const { step } = require(\"./a.js\");\nconst re = /[/]x/g;\n" +
                       "const f = (y, at) => y ? at : other;\nstep(counted, { shown: 2 }, re.x);\n" +
                       "at.n = 1;\n");
    assert.deepStrictEqual([...topOf(a)].sort(), ["at", "counted", "other", "shown", "step"]);
    const foreign = [...unboundIn(b)].filter((n) => topOf(a).has(n));
    assert.deepStrictEqual(foreign.sort(), ["at", "counted", "other"]);
  });
}
