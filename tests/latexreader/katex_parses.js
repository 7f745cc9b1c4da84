// Prints, one line per LaTeX formula of a JSON file, "OK" when KaTeX parses
// it and "ERROR message" when it does not:
//   node katex_parses.js MODULE_DIR FILE
const fs = require('fs');
const [dir, file] = process.argv.slice(2);
const katex = require(require.resolve('katex', { paths: [dir] }));
for (const tex of JSON.parse(fs.readFileSync(file, 'utf8'))) {
  try {
    katex.renderToString(tex, { output: 'mathml', throwOnError: true, displayMode: true });
    process.stdout.write('OK\n');
  } catch (e) {
    process.stdout.write('ERROR ' + String(e.message).replace(/\n/g, ' ') + '\n');
  }
}
