// Prints, one JSON string per line, the MathML that KaTeX or Temml writes
// for each LaTeX formula of a JSON file: node peer_mathml.js katex|temml MODULE_DIR FILE
const fs = require('fs');
const [engine, dir, file] = process.argv.slice(2);
const formulas = JSON.parse(fs.readFileSync(file, 'utf8'));
const lib = require(require.resolve(engine, { paths: [dir] }));
for (const tex of formulas) {
  let out;
  try {
    out = engine === 'katex'
      ? lib.renderToString(tex, { output: 'mathml', throwOnError: true, displayMode: true })
      : lib.renderToString(tex, { displayMode: true, annotate: false });
  } catch (e) {
    out = 'ERROR ' + e.message;
  }
  process.stdout.write(JSON.stringify(out) + '\n');
}
