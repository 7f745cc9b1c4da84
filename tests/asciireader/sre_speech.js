// Prints, one JSON string per line, what speech-rule-engine says of each
// MathML document of a JSON file (MathSpeak rules, English):
// node sre_speech.js MODULE_DIR FILE
const fs = require('fs');
const [dir, file] = process.argv.slice(2);
const documents = JSON.parse(fs.readFileSync(file, 'utf8'));
const sre = require(require.resolve('speech-rule-engine', { paths: [dir] }));
(async () => {
  sre.setupEngine({ locale: 'en', domain: 'mathspeak', style: 'default', modality: 'speech' });
  await sre.engineReady();
  for (const mathml of documents) {
    let out;
    try {
      out = sre.toSpeech(mathml);
    } catch (e) {
      out = 'ERROR ' + e.message;
    }
    process.stdout.write(JSON.stringify(out) + '\n');
  }
})().catch((e) => {
  process.stderr.write(String(e) + '\n');
  process.exit(1);
});
