"use strict";
// The page's scripts, each a module of its own in one file: `sources` maps
// each script's file name to a function of (require, module) whose body is
// the script as written, so that Node loads the same files with its own
// require. A module is made the first time one requires it, and what it
// exports is kept. Returns require.
const pageModules = (sources) => {
  const made = new Map();
  const require = (name) => {
    const file = name.replace(/^\.\//, "");
    if (!made.has(file)) {
      if (!Object.hasOwn(sources, file)) throw new Error("the page has no script " + name);
      const module = { exports: {} };
      sources[file](require, module);
      made.set(file, module);
    }
    return made.get(file).exports;
  };
  return require;
};
