// The browser build on a phone-sized touch screen (844 x 390), from a first visit to a won level:
// consent, the menu, level 1 drawn and steered with the touch joystick, progress kept in the
// browser across reloads, and play without a network after the first visit. One phone (one
// browser context, so one localStorage) goes through the steps in order.

import assert from 'node:assert/strict';
import { before, describe, test } from 'node:test';

import {
  buttonFor, canvasColours, checkWebGl, gameState, kPhone, newPhone, openGame, pageAndBrowser, tapButton, touchDrag,
  waitForState,
} from './harness.mjs';

const showing = (panel) => (s) => s.visiblePanels.includes(panel);
const inLevel = (level) => (s) => s.scene === level && s.frames > 0;
const distance = (a, b) => Math.hypot(a[0] - b[0], a[2] - b[2]);

describe('the game in a phone browser', () => {
  const web = pageAndBrowser();
  let phone, page;

  before(async () => {
    phone = await newPhone(web.browser);
    page = await openGame(phone, web.url);
  });

  test('a first visit shows the consent panel', async () => {
    const state = await waitForState(page, 'the consent panel', showing('gdprscene'));
    assert.equal(state.scene, 0);
    assert.ok(!state.visiblePanels.includes('MainMenuPanel'), 'the menu waits for the answer');
    assert.equal(await page.evaluate(() => document.getElementById('loading').hidden), true, 'the loading bar is gone');
  });

  test('tapping accept shows the main menu and keeps the answer in the browser', async () => {
    await tapButton(page, 'gdprdialog.IACCEPT');
    const state = await waitForState(page, 'the main menu', showing('MainMenuPanel'));
    assert.ok(!state.visiblePanels.includes('gdprscene'));
    assert.equal(buttonFor(state, 'MainMenu.Quit'), undefined, 'a page has nothing to quit');
    assert.ok(buttonFor(state, 'SettingsPanel.Open'), 'the settings are there');
    const stored = await page.evaluate(() => localStorage.getItem('prowl:GDPR'));
    assert.equal(stored, '1');
  });

  test('play, a lion and level 1: the level loads and draws', async () => {
    await tapButton(page, 'MainMenu.Play');
    await tapButton(page, 'MainMenu.Lion1SelecButton');
    const menu = await waitForState(page, 'the level buttons', showing('LevelSelectionPanelMOde1'));
    assert.equal(buttonFor(menu, 'MainMenu.Level2'), undefined, 'level 2 is locked before level 1 is won');
    await tapButton(page, 'MainMenu.Level1');
    const level = await waitForState(page, 'level 1', inLevel(1));
    assert.equal(level.mode, 0);
    assert.ok(level.lion, 'the level has its lion');
    await page.waitForTimeout(500);
    assert.ok(await canvasColours(page) > 50, 'the canvas shows a drawn scene, not a blank');
  });

  test('a touch drag on the joystick moves the lion', async () => {
    const start = await waitForState(page, 'the level running', (s) => inLevel(1)(s) && s.timeScale === 1);
    // The left thumb lands anywhere on the left half; the joystick comes to it.
    const thumb = { x: kPhone.width * 0.2, y: kPhone.height * 0.6 };
    await touchDrag(page, thumb, { x: thumb.x, y: thumb.y - 80 }, 1500);
    const moved = await gameState(page);
    assert.ok(distance(moved.lion.position, start.lion.position) > 1,
      `the lion went from ${start.lion.position} to ${moved.lion.position}`);
  });

  test('a reload goes straight to the main menu', async () => {
    await page.goto(web.url);
    const state = await waitForState(page, 'the main menu', showing('MainMenuPanel'));
    assert.ok(!state.visiblePanels.includes('gdprscene'), 'consent is asked once');
    assert.equal(buttonFor(state, 'MainMenu.Quit'), undefined, 'no quit button, from the first frame on');
  });

  test('a won level opens the next level button after a reload', async () => {
    // The level is won by script: as many catches reported as level 1 asks for.
    await page.goto(`${web.url}?scene=1`);
    const { remaining } = await waitForState(page, 'level 1', inLevel(1));
    const catches = Array.from({ length: remaining }, (_, i) => `press=GamePlay.EnemyDeadDecrement@${1 + i * 0.1}`);
    await page.goto(`${web.url}?scene=1&${catches.join('&')}`);
    await waitForState(page, 'the win stored', (s) => inLevel(1)(s) && s.store.PPOne === 1);
    assert.equal(await page.evaluate(() => localStorage.getItem('prowl:PPOne')), '1');

    await page.goto(web.url);
    await tapButton(page, 'MainMenu.Play');
    await tapButton(page, 'MainMenu.Lion1SelecButton');
    const menu = await waitForState(page, 'level 2 open', (s) => buttonFor(s, 'MainMenu.Level2'));
    assert.ok(buttonFor(menu, 'MainMenu.Level1'));
  });

  test('after the first visit the game plays offline', async () => {
    await page.evaluate(() => navigator.serviceWorker.ready);
    await phone.setOffline(true);
    try {
      await page.goto(`${web.url}?scene=1`);
      await waitForState(page, 'level 1 without a network', inLevel(1));
    } finally {
      await phone.setOffline(false);
    }
  });

  test('no screen on the way made WebGL complain', () => {
    checkWebGl(page);
  });
});
