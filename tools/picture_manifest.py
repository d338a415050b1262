#!/usr/bin/env python3
"""Writes assets/pictures.tsv and assets/cursors.tsv from the two picture inventories.

Run by hand when an inventory changes (the build reads only the .tsv files it writes):
    tools/picture_manifest.py <template-pictures.tsv> <code-pictures.tsv> <assets folder>

Every picture number either inventory lists gets one row: number, width, height, kind, label.
The kinds are those the placeholder generator draws (see tools/GenPictures.cpp). Numbers
that the two inventories read differently are settled in DECISIONS below.
"""

import csv
import re
import sys

# Numbers the inventories disagree on, and what we build for them.
DECISIONS = {
    # The 23 commodity icons are 32x24 (one template shows 701 in a larger frame).
    701: (32, 24, 'commodity:1', 'WOOL'),
    # A wide 65x20 card; the template's 14x19 frame shows its left part.
    2113: (65, 20, 'opaque', 'OFFER PLACED'),
    # The sea battle's splash and sinking frames (the land unit portraits listed at the same
    # numbers are never shown: the battle tool bar shows the unit sheet's sprites). Each is
    # the size of the rectangle it plays on: the splash over a ship's sprite rectangle (its
    # 80 x 45 cell and 24 pixels above), the sinking over the cell the ship has left.
    **{n: (80, 69, 'keyed', 'SEA SPLASH') for n in range(3900, 3906)},
    **{n: (80, 45, 'keyed', 'SHIP SINKING') for n in range(3906, 3918)},
    # Defeat pictures of great powers 5 and 6 share numbers with two wind pictures: the
    # defeat picture's size wins.
    3840: (235, 350, 'opaque', 'DEFEAT 5/WIND 0'),
    3841: (235, 350, 'opaque', 'DEFEAT 6/WIND 1'),
    # The combat report 1350 shows its ground 3506 only as the window's picture: its picture
    # view, buttons and page arrows stretch their whole picture into their frames, so each
    # gets a picture of its own frame. The garrison book's okay is then 3507's only user.
    3507: (29, 29, 'pressed', 'PICTURE 3500'),
    # The garrison book's and the navy roster's left page corner: a corner of its own size,
    # as the right one (3505) is, rather than the combat report's ground squeezed into it.
    3504: (41, 36, 'keyed', 'PAGE CORNER 3500'),
    3509: (222, 151, 'opaque', 'COMBAT REPORT PICTURE'),
    # "next" and "end ", released and pressed.
    **{n: (69, 19, 'pressed' if n % 2 else 'button', ('NEXT' if n < 3516 else 'END') + ' 1350') for n in (3510, 3511, 3516, 3517)},
    3518: (24, 20, 'keyed', 'PAGE BACK 1350'),
    3519: (23, 20, 'keyed', 'PAGE ON 1350'),
    # The sea battle's tool bar: the aim of the guns as three up-down buttons (released,
    # pressed), and the wind toward direction 0..5 moved to 3990 (3840-3841 are defeat pictures).
    **{n: (50, 25, 'pressed' if n % 2 else 'button', 'AIM OF THE GUNS') for n in range(3940, 3946)},
    **{n: (50, 50, 'opaque', 'WIND BLOWING TOWARD') for n in range(3990, 3996)},
    # Sideways arrows that plain views copy whole (the key would show as magenta): opaque
    # button faces under the arrow, released and pressed.
    **{n: (w, h, 'button', 'SIDEWAYSARROW %d' % t) for n, w, h, t in
       ((2121, 16, 10, 2009), (2123, 15, 11, 2009), (9240, 13, 13, 9200), (9242, 13, 13, 9200))},
    **{n: (11, 12, 'pressed' if n % 2 else 'button', 'SIDEWAYSARROW 2014') for n in range(4020, 4024)},
    # The transport screen's end button: a plain picture button, so its picture is the pressed look.
    4024: (31, 51, 'pressed', 'PICTURE 2014'),
    # The notice window's ground of kind 5 (9421 + 2 x kind: the city's notices, such as a
    # training the university refuses), beside those of kinds 0..2.
    9431: (390, 282, 'opaque', 'NOTICE BACKGROUND'),
    # Power 0's small flag on the battle report (4109-4114 are powers 1..6).
    4108: (26, 20, 'opaque', 'SMALL FLAG OF GREAT'),
    # The developer window 15001's buttons (technologies, great power) and the history page.
    15100: (160, 28, 'button', 'TECHNOLOGIES'),
    15101: (160, 28, 'pressed', 'TECHNOLOGIES'),
    15102: (160, 28, 'button', 'GREAT POWER'),
    15103: (160, 28, 'pressed', 'GREAT POWER'),
    15104: (640, 480, 'opaque', 'HISTORY PAGE 3901'),
    # The file dialog of the open and save commands: framed paper behind its list, name field
    # and buttons.
    4526: (420, 330, 'opaque', 'FILE DIALOG'),
    # Its buttons: a plain plate under the caption the dialog writes, released and pressed.
    4527: (88, 24, 'button', 'FILE DIALOG BUTTON'),
    4528: (88, 24, 'pressed', 'FILE DIALOG BUTTON'),
}
# Wind pictures the code inventory lists at 3842-3845: the wind is drawn at 3990-3995.
DROPPED_NUMBERS = set(range(3842, 3846))

# Working buildings whose pictures grew (within the construction scratch size 220 x 170) to
# hold the chimneys under the smoke the city screen plays: every stage, construction site,
# expansion and clickable outline of the building (7000/7100/7300 + 16 x stage + building).
GROWN_BUILDINGS = {1: (170, 120), 2: (205, 140), 3: (205, 125), 4: (170, 140), 5: (125, 170),
                   6: (170, 90), 11: (215, 155)}


def grown_size(n):
    base = n - (n - 7000) % 100
    if base not in (7000, 7100, 7300) or n - base >= 4 * 16:
        return None
    return GROWN_BUILDINGS.get((n - base) % 16)
# The political-map outline masks 4001..4022 have no caller; those numbers are the transport
# rows and arrows of the templates. Mask 4000 alone stays, as a 1-bit placeholder.
DROPPED_CODE_ROWS = set(range(4001, 4023))

# Pictures that are not in the picture pack: the program's own backdrop tile.
PROGRAM_PICTURES = {273}

TERRAIN_WORDS = [
    ('tundra', 'snow'), ('polar', 'snow'), ('cliff', 'hills'), ('sheep', 'sheep'), ('cotton', 'cotton'),
    ('grain', 'grain'), ('orchard', 'orchard'), ('horse', 'horses'), ('cattle', 'pasture'),
    ('grassland', 'grass'), ('forest', 'forest'), ('hills', 'hills'), ('mountains', 'mountains'),
    ('swamp', 'swamp'), ('desert', 'desert'), ('river mouth', 'coast'), ('coast', 'coast'), ('sea', 'sea'),
]

PLAIN_BUTTONS = {'TPictureButton'}
CHECK_BOXES = {'TCzechBox'}
BUTTON_CLASSES = {'TUpDownPictureButton', 'TRadioPictureButton', 'T2PictureButton', 'TOverlayRadioButton',
                  'TTextPictureButton', 'TMadnessButton', 'TToggleButton', 'TCzechBox'}
KEYED_CLASSES = {'TColorKeyPicture', 'TSidewaysArrow', 'TPageCorner'}


COMMODITIES = ('cotton wool timber coal iron horses oil food fabric lumber paper steel fuel clothing '
               'furniture hardware arms grain produce fish livestock gems gold').split()


def label_of(text, limit=24):
    text = re.sub(r'^(PROPOSED |CONFLICT: )?\d+ cells \d+x\d+:? ?', '', text)
    text = re.split(r'[;(:]', text)[0]
    text = re.sub(r'[^A-Za-z0-9 ,./+&-]', '', text).strip().upper()
    words, out = text.split(), ''
    for w in words:
        if len(out) + len(w) + (1 if out else 0) > limit:
            break
        out = (out + ' ' + w) if out else w
    return out.rstrip(',') or 'PICTURE'


def terrain_of(depicts):
    d = depicts.lower()
    for word, terrain in TERRAIN_WORDS:
        if word in d:
            return terrain
    return 'grass'


def code_kind(row, n):
    kind = row['kind'].split(';')[0].strip()
    d = row['depicts']
    lo = int(row['number'])
    if n == 950:
        return 'splash'
    if n == 3850:
        # Drawn from the same source as the battle's table "data/001.tab".
        return 'battlefield:data/battle001.map'
    if 700 <= n <= 722:
        return 'commodity:%d' % (n - 700)
    if n == 8699:
        return 'flags:32x24'
    if n == 580:
        return 'nations:7x5'
    if 600 <= n <= 606:
        return 'fill:%d' % (n - 600)
    if n == 699:
        return 'fill:minor'
    if 10000 <= n <= 10101:
        dl = d.lower()
        if 'railway' in dl:
            start = 10080 if n >= 10080 else 10042
            return '%s:%d' % ('rail' if n < 10080 else 'survey', n - start)
        if 'river springs' in dl:
            return 'spring:%d' % (n - 10086)
        if 'river pieces' in dl:
            return 'river:%d' % (n - 10048)
        if 'decoration' in dl:
            return 'tile:sea'
        return ('edge:' if 'edge' in dl or 'corner' in dl else 'tile:') + terrain_of(d)
    dl = d.lower()
    if kind == 'opaque' and 'another place' not in dl:
        if 'released, pressed' in dl or ('next number' in dl and 'pressed' in dl):
            return 'button' if (n - lo) % 2 == 0 else 'pressed'
        if 'pressed look' in dl:
            return 'pressed'
    if kind == 'strip':
        m = re.search(r'(\d+) (?:cells|colour swatches) (\d+)x(\d+)', d) or re.search(r'cells (\d+)x(\d+)', d)
        if m:
            cw, ch = (int(m.group(2)), int(m.group(3))) if m.lastindex == 3 else (int(m.group(1)), int(m.group(2)))
            return 'strip:%dx%d' % (cw, ch)
        return 'keyed'
    if kind == 'frames':
        return 'keyed'
    if kind == 'mask1':
        return 'mask1'
    if kind in ('opaque', 'keyed'):
        return kind
    raise SystemExit('unknown kind %r for %d' % (row['kind'], n))


def template_kind(row):
    classes = set(row['classes'].split())
    derived = row['note'].startswith('pressed/alternate form of')
    if derived:
        return 'checked' if classes & CHECK_BOXES else 'pressed'
    if classes & BUTTON_CLASSES:
        return 'button'
    if classes <= PLAIN_BUTTONS:
        return 'pressed'
    if classes & KEYED_CLASSES:
        return 'keyed'
    return 'opaque'


def template_label(row):
    cls = row['classes'].split()[0]
    word = re.sub(r'^T2?', '', cls)
    word = re.sub(r'(Picture|Button|View)$', '', word) or cls[1:]
    return label_of('%s %s' % (word, row['templates'].split()[0]))


def main():
    template_path, code_path, assets = sys.argv[1:4]
    pictures = {}   # number -> (w, h, kind, label, is_base)
    cursors = {}

    for row in csv.DictReader(open(code_path), delimiter='\t'):
        lo, hi = int(row['number']), int(row['last'])
        for n in range(lo, hi + 1):
            if row['kind'].startswith('cursor'):
                cursors[n] = label_of(row['depicts'].replace('map pointer: ', ''), 22)
                continue
            if n in DROPPED_CODE_ROWS and row['kind'].startswith('mask1'):
                continue
            label = label_of(row['depicts'])
            if 700 <= n <= 722:
                label = COMMODITIES[n - 700].upper()
            w, h, kind = int(row['width']), int(row['height']), code_kind(row, n)
            if n in pictures:  # a number two code rows describe: the decision table settles it
                w, h, _, old, _ = pictures[n]
                label = label_of(old + '/' + label)
            pictures[n] = (w, h, kind, label, True)

    for row in csv.DictReader(open(template_path), delimiter='\t'):
        n = int(row['picture'])
        kind = template_kind(row)
        derived = kind in ('pressed', 'checked') and row['note'] != ''
        entry = (int(row['author_w']), int(row['author_h']), kind, template_label(row), not derived)
        if n in pictures:
            old = pictures[n]
            # A derived pressed or checked form never replaces a base picture.
            if derived and old[4]:
                continue
            # Code and template agree on the number: keep the code's kind (strips, terrain,
            # flags) when the sizes agree, else the template's frame (see DECISIONS).
            if (old[0], old[1]) == entry[:2]:
                continue
        pictures[n] = entry

    for n, (w, h, kind, label, base) in list(pictures.items()):
        size = grown_size(n)
        if size:
            pictures[n] = size + (kind, label, base)
    for n in DROPPED_NUMBERS:
        pictures.pop(n, None)
    for n, (w, h, kind, label) in DECISIONS.items():
        pictures[n] = (w, h, kind, label, True)

    with open(assets + '/pictures.tsv', 'w') as f:
        f.write('number\twidth\theight\tkind\tlabel\n')
        for n in sorted(pictures):
            if n in PROGRAM_PICTURES:
                continue
            w, h, kind, label, _ = pictures[n]
            f.write('%d\t%d\t%d\t%s\t%s\n' % (n, w, h, kind, label))
    with open(assets + '/program-pictures.tsv', 'w') as f:
        f.write('number\twidth\theight\tkind\tlabel\n')
        for n in sorted(PROGRAM_PICTURES):
            f.write('%d\t128\t128\tbackdrop\tBACKDROP\n' % n)
    with open(assets + '/cursors.tsv', 'w') as f:
        f.write('number\thot_x\thot_y\tshape\tlabel\n')
        for n in sorted(cursors):
            shape = cursor_shape(n, cursors[n])
            hx, hy = (15, 15) if shape in ('cross', 'no', 'updown', 'target') else (1, 1)
            f.write('%d\t%d\t%d\t%s\t%s\n' % (n, hx, hy, shape, cursors[n]))


def cursor_shape(n, label):
    l = label.lower()
    if 'not allowed' in l:
        return 'no'
    if 'up/down' in l:
        return 'updown'
    if 'attack' in l or 'fire' in l:
        return 'target'
    if 'click to continue' in l:
        return 'hand'
    return 'arrow'


if __name__ == '__main__':
    main()
