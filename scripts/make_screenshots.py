# Makes the README's screenshots with the release binary (make play builds
# it): the start overlay, solved boards, a scrambled board caught mid-roll,
# the scrambled board with the command fan open, the settings panel, and
# the board played by keys with its ring and the list of keys, and the
# scrambled board with the pieces' symbols on; before them the intro and
# the difficulty menu.
#   python3 scripts/make_screenshots.py docs
# writes docs/intro.png, docs/difficulty.png, docs/{easy,hard}-start.png, docs/{easy,hard}-solved.png,
# docs/{easy,hard}-roll.png, docs/{easy,hard}-fan.png, docs/{easy,hard}-settings.png,
# docs/{easy,hard}-keys.png, docs/keys-list.png and docs/{easy,hard}-symbols.png.
import json, os, subprocess, sys, tempfile
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
R = os.path.join(ROOT, 'build', 'release', 'app', 'zorvane')
W, H = 720, 1280
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, 'docs')
WORK = tempfile.mkdtemp(prefix='zorvane-shots-')
env = dict(os.environ, SDL_VIDEODRIVER='offscreen')
def run(args):
    subprocess.run([R, '--headless', '--screen', '%dx%d' % (W, H), '--set', 'v1.0-tutorial=1'] + args, check=True, env=env,
                   stderr=subprocess.DEVNULL)

# The intro once the name has risen, and the menu once both choices face
# the player, the easy board with a personal best to show.
run(['--seconds', '2.0', '--screenshot', '1.9:%s/intro.png' % OUT])
run(['--set-text', 'Easy-PB-Key-V1.0=00:01:07.4200000', '--seconds', '4.6', '--screenshot', '4.5:%s/difficulty.png' % OUT])

# Play begins with a press on the start button in the middle of the screen.
START = ['0.300 down %.2f %.2f' % (W / 2, H / 2), '0.350 up %.2f %.2f' % (W / 2, H / 2)]

def drag(slots, ring, frm, spacings, t0, dur=0.4, samples=10, hold=0.0):
    a = slots[ring[0]]['screen']; b = slots[ring[-1]]['screen']; n = len(ring)
    span = ((b[0]-a[0])**2 + (b[1]-a[1])**2) ** 0.5
    sp = span / (n - 1); ux = (b[0]-a[0]) / span; uy = (b[1]-a[1]) / span
    s = slots[ring[frm]]['screen']
    out = ['%.3f down %.2f %.2f' % (t0, s[0], s[1])]
    for i in range(1, samples + 1):
        f = i / samples
        out.append('%.3f move %.2f %.2f' % (t0 + dur * f, s[0] + ux * sp * spacings * f, s[1] + uy * sp * spacings * f))
    e = (s[0] + ux * sp * spacings, s[1] + uy * sp * spacings)
    out.append('%.3f up %.2f %.2f' % (t0 + dur + 0.02 + hold, e[0], e[1]))
    return out

for scene, key, plan, rollRow in [
    ('EasyScene', 'v1.0Easy', [('LeftRight', 3, 3, 1.6), ('TopLeftBotRight', 2, 1, 2.6), ('TopRightBotLeft', 3, 2, -1.6),
                               ('LeftRight', 2, 2, 1.6), ('TopLeftBotRight', 3, 4, -2.6), ('TopRightBotLeft', 1, 1, 1.6)], 3),
    ('HardScene', 'v1.0Hard', [('LeftRight', 5, 5, 2.6), ('TopLeftBotRight', 4, 3, 1.6), ('TopRightBotLeft', 5, 4, -2.6),
                               ('LeftRight', 3, 3, 1.6), ('TopLeftBotRight', 5, 6, -1.6), ('TopRightBotLeft', 3, 2, 2.6),
                               ('LeftRight', 4, 4, -1.6), ('TopLeftBotRight', 2, 2, 1.6), ('TopRightBotLeft', 4, 5, 1.6),
                               ('LeftRight', 2, 1, 1.6)], 4)]:
    base = scene[:-5].lower()
    # The overlay as the scene opens, once the opening glow has settled.
    run(['--scene', scene, '--seconds', '1.8', '--dump-layout', os.path.join(WORK, 'layout.json'),
         '--screenshot', '1.7:%s/%s-start.png' % (OUT, base)])
    # Past the solve effect's flash that the start press plays, and the overlay's fade.
    open(os.path.join(WORK, 'start.replay'), 'w').write('\n'.join(START) + '\n')
    run(['--scene', scene, '--replay', os.path.join(WORK, 'start.replay'), '--seconds', '2.2',
         '--screenshot', '2.1:%s/%s-solved.png' % (OUT, base)])
    d = json.load(open(os.path.join(WORK, 'layout.json')))
    slots = d['slots']
    rings = {}
    for c in d['chains']:
        rings.setdefault(c['type'], {})[len(c['ring']) // 2] = c['ring']
    lines = list(START); t = 0.5
    for fam, row, frm, st in plan:
        lines += drag(slots, rings[fam][row], frm, st, t); t += 1.2
    open(os.path.join(WORK, 'scramble.replay'), 'w').write('\n'.join(lines) + '\n')
    run(['--scene', scene, '--replay', os.path.join(WORK, 'scramble.replay'), '--dump-state', os.path.join(WORK, 'state.json')])
    arrangement = json.load(open(os.path.join(WORK, 'state.json')))['prefs'][key]
    ring = rings['LeftRight'][rollRow]
    roll = START + drag(slots, ring, len(ring) // 2, 1.3, 0.5, dur=0.5, samples=25, hold=1.0)
    open(os.path.join(WORK, 'roll.replay'), 'w').write('\n'.join(roll) + '\n')
    shots = []
    # The roll is caught one second in, mid-tumble.
    shots += ['--screenshot', '1.0:%s/%s-roll.png' % (OUT, base)]
    run(['--scene', scene, '--set-text', key + '=' + arrangement, '--replay', os.path.join(WORK, 'roll.replay'),
         '--seconds', '2'] + shots)
    # The reference button, tapped where the layout dump puts it; the fan is out after 0.3 s.
    ref = next(u for u in d['ui'] if u['name'] == 'ReferenceButton')['rect']
    cx, cy = ref[0] + ref[2] / 2, ref[1] + ref[3] / 2
    open(os.path.join(WORK, 'fan.replay'), 'w').write(
        '\n'.join(START) + '\n0.5 down %.2f %.2f\n0.55 up %.2f %.2f\n' % (cx, cy, cx, cy))
    run(['--scene', scene, '--set-text', key + '=' + arrangement, '--replay', os.path.join(WORK, 'fan.replay'),
         '--seconds', '1.5', '--screenshot', '1.4:%s/%s-fan.png' % (OUT, base),
         '--dump-state', os.path.join(WORK, 'fan.json')])
    # The settings button, where the open fan holds it; the panel has faded in after 0.5 s.
    fan = json.load(open(os.path.join(WORK, 'fan.json')))
    gear = next(u for u in fan['ui'] if u['name'] == 'SettingsButton')['rect']
    gx, gy = gear[0] + gear[2] / 2, gear[1] + gear[3] / 2
    open(os.path.join(WORK, 'settings.replay'), 'w').write(
        open(os.path.join(WORK, 'fan.replay')).read() + '1.6 down %.2f %.2f\n1.65 up %.2f %.2f\n' % (gx, gy, gx, gy))
    run(['--scene', scene, '--set-text', key + '=' + arrangement, '--replay', os.path.join(WORK, 'settings.replay'),
         '--seconds', '2.5', '--screenshot', '2.4:%s/%s-settings.png' % (OUT, base)])
    # Played by keys: started by Space and the ring moved by Tab onto the
    # next direction's rows; on the easy board then the list of keys.
    keys = ['0.300 key Space down', '0.350 key Space up', '0.600 key Tab down', '0.650 key Tab up']
    shots = ['--screenshot', '2.2:%s/%s-keys.png' % (OUT, base)]
    if scene == 'EasyScene':
        keys += ['2.300 key Left Shift down', '2.300 key / down', '2.350 key / up', '2.350 key Left Shift up']
        shots += ['--screenshot', '2.5:%s/keys-list.png' % OUT]
    open(os.path.join(WORK, 'keys.replay'), 'w').write('\n'.join(keys) + '\n')
    run(['--scene', scene, '--set-text', key + '=' + arrangement, '--replay', os.path.join(WORK, 'keys.replay'),
         '--seconds', '2.6'] + shots)
    # The scrambled board with a glyph on every piece, past the start's flash.
    run(['--scene', scene, '--set-text', key + '=' + arrangement, '--set', 'v1.0-symbols=1',
         '--replay', os.path.join(WORK, 'start.replay'), '--seconds', '2.2',
         '--screenshot', '2.1:%s/%s-symbols.png' % (OUT, base)])
    print(scene, arrangement)
