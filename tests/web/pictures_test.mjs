// The page's own pictures in headless Chromium, one case per run:
//   node pictures_test.mjs CASE WEB_DIR
// chosen: a JPEG chosen through the control becomes the backdrop, stays
//   across a reload, a broken file leaves it and says why, and "Built-in
//   pictures" undoes it (across a reload too);
// dropped: a PNG dropped on the demo becomes the reflection, stays across a
//   reload, and "Built-in pictures" undoes it.
// The pictures are made here with ImageMagick; each check waits on frames.

import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { serve, launch, open, state, frames, waitFor, pixels, runCase } from './browser.mjs';

const [Case, WebDir] = process.argv.slice(2);
const Folder = fs.mkdtempSync(path.join(os.tmpdir(), 'glimmerax-pictures-'));

function check(Condition, Message) {
  if (!Condition) throw new Error(Message);
}

function magick(...Args) {
  const Run = spawnSync('convert', Args, { stdio: 'inherit' });
  check(Run.status === 0, `convert ${Args.join(' ')} failed`);
}

// The share of a region's pixels (x, y, w, h on the 800 x 600 canvas) that Test takes.
async function share(Page, [X, Y, W, H], Test) {
  const Shot = await pixels(Page);
  let Hits = 0;
  for (let y = Y; y < Y + H; y++) {
    for (let x = X; x < X + W; x++) {
      const At = (y * Shot.width + x) * 4;
      if (Test(Shot.data[At], Shot.data[At + 1], Shot.data[At + 2])) Hits++;
    }
  }
  return Hits / (W * H);
}

const Corner = [8, 8, 60, 60];
const Middle = [330, 230, 140, 140];
const Magenta = (R, G, B) => R > 180 && G < 80 && B > 150;
const Green = (R, G, B) => G > 120 && R < 90 && B < 100;

// Waits, frame by frame, until the region shows (or no longer shows) the colour.
async function waitForShare(Page, Region, Test, Wanted, What) {
  await waitFor(What, async () => {
    const Share = await share(Page, Region, Test);
    return Wanted ? Share > 0.8 : Share < 0.05;
  }, 60);
}

async function running(Page) {
  await waitFor('the demo to run', async () => (await state(Page)) === 'running' && (await frames(Page)) > 2, 60);
}

async function reload(Page) {
  await Page.reload({ waitUntil: 'load' });
  await running(Page);
}

async function choose(Page, Role, File) {
  await Page.select('#picture-role', Role);
  const [Chooser] = await Promise.all([Page.waitForFileChooser(), Page.click('#picture-choose')]);
  await Chooser.accept([File]);
}

const statusText = (Page) => Page.evaluate(() => document.getElementById('picture-status').textContent);

const Cases = {
  async chosen(Url, Browser) {
    const Photo = path.join(Folder, 'plage d’été.jpg');
    magick('-size', '96x64', 'xc:#e020c0', '-quality', '90', Photo);
    const Broken = path.join(Folder, 'broken.png');
    fs.writeFileSync(Broken, Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), Buffer.from('not the rest')]));
    const Page = await open(Browser, Url, { keepFrames: true });
    await running(Page);
    check((await share(Page, Corner, Magenta)) < 0.05, 'magenta before any picture was chosen');
    await choose(Page, 'backdrop', Photo);
    await waitForShare(Page, Corner, Magenta, true, 'the chosen JPEG as the backdrop');
    await reload(Page);
    await waitForShare(Page, Corner, Magenta, true, 'the chosen JPEG kept across a reload');
    await choose(Page, 'backdrop', Broken);
    await waitFor('the broken file said', async () => /^broken\.png: The picture is damaged or cut short\. The backdrop stays as it was\.$/.test(await statusText(Page)), 30);
    const Seen = await frames(Page);
    await waitFor('frames after the broken file', async () => (await frames(Page)) > Seen + 10, 30);
    check((await share(Page, Corner, Magenta)) > 0.8, 'the broken file took the last picture away');
    await Page.click('#picture-built-in');
    await waitForShare(Page, Corner, Magenta, false, 'the built-in backdrop again');
    await reload(Page);
    const After = await frames(Page);
    await waitFor('frames after the reload', async () => (await frames(Page)) > After + 10, 30);
    check((await share(Page, Corner, Magenta)) < 0.05, 'the chosen picture came back after "Built-in pictures"');
  },

  async dropped(Url, Browser) {
    const Picture = path.join(Folder, 'vert.png');
    magick('-size', '64x64', 'xc:#20d040', Picture);
    const Bytes = fs.readFileSync(Picture).toString('base64');
    const Page = await open(Browser, Url, { keepFrames: true });
    await running(Page);
    await Page.select('#picture-role', 'chrome');
    // A file dropped on the demo, as a browser hands it over.
    await Page.evaluate((Bytes) => {
      const Data = Uint8Array.from(atob(Bytes), (C) => C.charCodeAt(0));
      const Transfer = new DataTransfer();
      Transfer.items.add(new File([Data], 'vert.png', { type: 'image/png' }));
      const Stage = document.getElementById('stage');
      Stage.dispatchEvent(new DragEvent('dragover', { dataTransfer: Transfer, bubbles: true, cancelable: true }));
      Stage.dispatchEvent(new DragEvent('drop', { dataTransfer: Transfer, bubbles: true, cancelable: true }));
    }, Bytes);
    await waitForShare(Page, Middle, Green, true, 'the dropped PNG on the chrome');
    await reload(Page);
    await waitForShare(Page, Middle, Green, true, 'the dropped PNG kept across a reload');
    await Page.click('#picture-built-in');
    await waitForShare(Page, Middle, Green, false, 'the built-in reflection again');
  },
};

await runCase(Cases, Case, WebDir, () => fs.rmSync(Folder, { recursive: true, force: true }));
