// A headless look at the built page: serves it on 127.0.0.1, lets it run
// for a while in headless Chromium, prints the titles it showed and saves
// a screenshot of the page. Used by scripts/run.sh --web when there is no
// display, and to measure the frame rate.
//
//   node screenshot.mjs WEB_DIR SECONDS OUTPUT.png [--grid N] [--unpaced]

import { serve, launch, open, title, state, waitFor, press } from './browser.mjs';

const [WebDir, Seconds, Output, ...Rest] = process.argv.slice(2);
const Grid = Rest.includes('--grid') ? Number(Rest[Rest.indexOf('--grid') + 1]) : 25;
const { server: Server, url: Url } = await serve(WebDir);
console.log(`Serving ${WebDir} at ${Url}`);
const Browser = await launch();
let Code = 0;
try {
  const Page = await open(Browser, Url, { unpaced: Rest.includes('--unpaced') });
  await waitFor('the demo to run', async () => (await state(Page)) === 'running', 60);
  for (let Size = 25; Size !== Grid; Size += Grid > Size ? 1 : -1) await press(Page, Grid > Size ? 'NumpadAdd' : 'NumpadSubtract');
  const Titles = [];
  const End = Date.now() + Number(Seconds) * 1000;
  while (Date.now() < End) {
    const Now = await title(Page);
    if (Titles[Titles.length - 1] !== Now) Titles.push(Now);
    await new Promise((R) => setTimeout(R, 250));
  }
  await Page.screenshot({ path: Output });
  console.log('Titles seen:');
  for (const Seen of Titles) console.log(`  ${Seen}`);
  console.log(`Screenshot: ${Output}`);
} catch (Error) {
  // What the page itself said, if it said anything.
  const Said = await Promise.resolve(Browser.pages()).then(async (Pages) => {
    const Page = Pages[Pages.length - 1];
    return Page ? Page.evaluate(() => `${document.body.dataset.state}: ${document.getElementById('status').textContent}`) : '';
  }).catch(() => '');
  console.error(`The page did not run: ${Error.message}${Said ? ` (the page: ${Said})` : ''}`);
  Code = 1;
} finally {
  await Browser.close();
  Server.close();
}
process.exit(Code);
