"""The game's levels as compact descriptions, read by make_levels.py.

Weathers set the look of a chapter: the weather asset, the name of the group of weather-only
objects, and the materials and props of its theme.

A level: weather, seed (for the scattered props), pressure (1 by default; a stop may have its own:
more of its enemies, closer together and faster, see make_levels.py), and stops. A stop:
  walk, turn, side   the leg to it: so far ahead after turning so many degrees, shifted sideways;
                     a walk of 0 makes the stop the next wave of the battle where the player stands
  y                  its height (a jump up or down when it differs from the previous stop)
  look               degrees the player turns there beyond the route's heading
  enemies            kinds in order across the front: r runner, s sprinter, h heavy, g giant
  distance, width    how far ahead the front stands and how wide it is
  friends            (distance, lateral) of friends bound to the stop
  crates, spikes, ice
                     (distance, lateral) of scenery around the stop
  traps              (kind, k, f): a trap on the way enemy k of the stop runs (k counts from 0 in
                     `enemies`), f of the way from the stop to where that enemy stands: "spikes" and
                     "fire" kill it as it runs in, a "log" hangs over its way and swings down on
                     whatever is under it when its red target is shot
  far                (distance, lateral) of far enemies bound to the stop, visible from before it
  cliff              (length, half width): the stop stands on a cliff top with a killer volume
"""

WEATHERS = {
    "sunny": {"music": "music_open", "asset": "Sunny", "group": "Butterflies", "ground": "Ground", "path": "Path", "cliff": "Stone", "props": ["TreeRound", "TreeRound", "Bush", "Rock", "House", "Fence"],
              "sun_pitch": 50, "sun_intensity": 1.0},
    "snow": {"music": "music_open", "asset": "Snow", "group": "Snowfall", "ground": "SnowGround", "path": "SnowPath", "cliff": "RockSnow", "props": ["PineSnowy", "PineSnowy", "Rock", "House", "IceBlock"],
             "sun_pitch": 35, "sun_intensity": 0.9},
    "rain": {"music": "music_town", "asset": "Rain", "group": "Rainfall", "ground": "RainGround", "path": "MudPath", "cliff": "Stone", "props": ["TreeRound", "House", "House", "Barrel", "Fence", "Bush"],
             "sun_pitch": 60, "sun_intensity": 0.7},
    "dusk": {"music": "music_town", "asset": "Dusk", "group": "Fireflies", "ground": "Sand", "path": "Path", "cliff": "CliffRed", "props": ["Rock", "Rock", "RockSmall", "TreeRound", "Barrel", "House"],
             "sun_pitch": 12, "sun_intensity": 0.9},
    "fog": {"music": "music_marsh", "asset": "Fog", "group": "MarshMist", "ground": "FogGround", "path": "MudPath", "cliff": "Stone", "props": ["Pine", "TreeRound", "Rock", "Fence", "Bush"],
            "sun_pitch": 40, "sun_intensity": 0.6},
}


def S(walk=8, enemies="", distance=14, width=5, **more):
    """One stop."""
    stop = {"walk": walk, "distance": distance, "width": width, "enemies": [KIND[c] for c in enemies]}
    stop.update(more)
    return stop


KIND = {"r": "runner", "s": "sprinter", "h": "heavy", "g": "giant"}

LEVELS = [
    # --- Meadow, in the sun: the basics, one thing at a time ---------------------------------
    # 1: one runner at a time, far away: tap a head.
    {"weather": "sunny", "seed": 101, "stops": [S(6, "r", 16), S(9, "r", 16), S(10, "r", 15, turn=15), S(9, "r", 16), S(9, "r", 16, turn=-20), S(8)]},
    # 2: groups of two and three.
    {"weather": "sunny", "seed": 102, "stops": [S(6, "rr", 16, 4), S(9, "r", 15), S(10, "rr", 15, 5, turn=-20), S(9, "rrr", 15, 6), S(9, "rr", 15, 4, turn=15), S(8)]},
    # 3: the heavy: slow, but it takes more than one body hit.
    {"weather": "sunny", "seed": 103, "stops": [S(6, "rr", 15, 4), S(9, "h", 16), S(10, "rhr", 15, 6, turn=25), S(9, "hh", 16, 4), S(9)]},
    # 4: a friend: it stands aside, must not be shot, and walks to safety at the end.
    {"weather": "sunny", "seed": 104, "stops": [S(6, "rr", 15, 5), S(9, "rr", 15, 5, friends=[(5, -3.5)]), S(10, "rhr", 15, 6, turn=-20),
                                                 S(9, "rr", 14, 6), S(9)], "safe_side": 1},
    # 5: crates: they break under shots and under bodies that fall on them.
    {"weather": "sunny", "seed": 105, "stops": [S(6, "rr", 15, 5, crates=[(7, -1.5), (8, 1.8)]), S(9, "rrr", 15, 6, crates=[(6, 0), (9, -2.5), (9, 2.5)]),
                                                 S(10, "rhr", 15, 6, turn=20, crates=[(5, 2)]), S(9, "hrr", 14, 6, crates=[(7, -1), (7, 1)]), S(9)]},
    # 6: jumps: up onto terraces and down again.
    {"weather": "sunny", "seed": 106, "stops": [S(6, "rr", 15, 5), S(8, "rrr", 14, 6, y=1.5), S(9, "rh", 14, 5, y=1.5, turn=-15),
                                                 S(8, "rrr", 14, 6, y=0), S(8, "hr", 14, 5, y=2.0), S(8, y=0)]},

    # --- Mountain village, in the snow --------------------------------------------------------
    # 7: spikes: an enemy that runs into them dies.
    {"weather": "snow", "seed": 107, "stops": [S(6, "rrr", 15, 8, traps=[("spikes", 0, 0.7), ("spikes", 2, 0.7)]), S(9, "rhr", 15, 6, spikes=[(6, 0)]),
                                                S(10, "rrrr", 14, 8, turn=-25, traps=[("spikes", 0, 0.7), ("spikes", 3, 0.7)], ice=[(5, 3.5)]), S(9, "hrh", 15, 6, ice=[(6, -3)]), S(9)]},
    # 8: logs: a shot at the red target swings a log down on whoever runs under it.
    {"weather": "snow", "seed": 108, "stops": [S(6, "rr", 15, 7, traps=[("log", 0, 0.7)]), S(9, "rrr", 15, 8, traps=[("log", 0, 0.7)], ice=[(6, -3)]),
                                                S(10, "rhr", 15, 8, turn=20, traps=[("log", 0, 0.7), ("log", 2, 0.7)]), S(9, "rrhr", 14, 7), S(10)]},
    # 9: the cliff top: a body thrown over the edge is dead, whatever it could take.
    {"weather": "snow", "seed": 109, "stops": [S(6, "rr", 15, 5), S(8, "hh", 9, 3, y=3.0, cliff=(18, 3.5)),
                                                S(10, "hrh", 9, 4, y=3.0, cliff=(18, 3.5), turn=15), S(9, "rrr", 14, 6, y=0), S(9)]},
    # 10: spikes and logs together.
    {"weather": "snow", "seed": 110, "stops": [S(6, "rrr", 15, 8, traps=[("log", 0, 0.7)]), S(9, "rhr", 15, 8, traps=[("spikes", 2, 0.7)]),
                                                S(10, "rrrr", 14, 8, turn=-20, traps=[("log", 3, 0.7), ("spikes", 0, 0.7)]),
                                                S(9, "hrrh", 15, 7, ice=[(7, 0)]), S(9)]},
    # 11: far enemies: the marked ones can be shot long before the player reaches them.
    {"weather": "snow", "seed": 111, "stops": [S(6, "rr", 15, 5), S(10, "r", 14, far=[(16, -3), (18, 2.5)]),
                                                S(10, "rrh", 14, 6, far=[(15, 3)]), S(10, "rrrr", 14, 7, turn=15), S(9)]},
    # 12: friends among the enemies: a wrong shot hurts them.
    {"weather": "snow", "seed": 112, "stops": [S(6, "rrr", 15, 6, friends=[(13, -1.2)]), S(9, "rhr", 15, 6, friends=[(14, 1.2)]),
                                                S(10, "rrrr", 14, 7, turn=-15, friends=[(12, 0)]), S(9, "hrrh", 15, 7), S(9)], "safe_side": -1},

    # --- Harbour town, in the rain: sprinters, wider fronts -----------------------------------
    {"weather": "rain", "seed": 113, "stops": [S(6, "rsr", 15, 6), S(9, "srs", 15, 6, crates=[(7, -2), (7, 2)]), S(10, "rrsh", 14, 8, turn=25),
                                                S(9, "ssss", 15, 8), S(9, "hsh", 14, 6), S(8)]},
    {"weather": "rain", "seed": 114, "stops": [S(6, "rrrr", 14, 8, traps=[("spikes", 0, 0.7)]), S(9, "hssh", 14, 8, y=1.5), S(9, "rsrs", 14, 8, y=0, turn=-25),
                                                S(9, "rrhrr", 14, 9, traps=[("log", 4, 0.7)]), S(9)]},
    {"weather": "rain", "seed": 115, "stops": [S(6, "srrs", 14, 8, friends=[(5, 3.5)]), S(9, "rhhr", 14, 8, crates=[(6, -1.5), (6, 1.5)]),
                                                S(10, "sssss", 15, 10, turn=20), S(9, "hrrrh", 14, 9, friends=[(5, -3.5)]), S(9)], "safe_side": 1},
    {"weather": "rain", "seed": 116, "stops": [S(6, "rsrs", 14, 9), S(9, "hsh", 10, 4, y=3.0, cliff=(16, 3.5)), S(9, "srrs", 10, 5, y=3.0, cliff=(16, 4)),
                                                S(9, "rrhrr", 14, 10, y=0, turn=-20, traps=[("log", 0, 0.7)]), S(9)]},
    {"weather": "rain", "seed": 117, "stops": [S(6, "rrsrr", 14, 10), S(10, "ss", 13, 5, far=[(15, -4), (17, 0), (15, 4)]),
                                                S(10, "hrsrh", 14, 10, turn=25, traps=[("fire", 4, 0.7)]), S(9, "sssrr", 13, 10), S(9)]},
    {"weather": "rain", "seed": 118, "stops": [S(6, "rsrsr", 14, 10, friends=[(12, 0)]), S(9, "hshs", 14, 9, traps=[("spikes", 3, 0.7)]),
                                                S(10, "srsrs", 13, 10, turn=-25, friends=[(9, 3.4)]), S(9, "hhrhh", 15, 10), S(9)], "safe_side": -1},

    # --- Canyon at dusk: giants, six and seven at a time --------------------------------------
    {"weather": "dusk", "seed": 119, "stops": [S(6, "rrsrr", 14, 10), S(9, "g", 16), S(10, "rsgsr", 14, 10, turn=20, traps=[("fire", 0, 0.7), ("fire", 4, 0.7)]),
                                                S(9, "hrsrsh", 14, 11), S(9, "grrg", 15, 9), S(8)]},
    {"weather": "dusk", "seed": 120, "stops": [S(6, "srsrsr", 13, 11), S(9, "hgh", 14, 7, y=1.5), S(9, "rssrrs", 13, 11, y=0, turn=-20, crates=[(6, -2), (6, 2), (8, 0)]),
                                                S(9, "ghhg", 15, 9, traps=[("fire", 0, 0.7), ("fire", 3, 0.7)]), S(9)]},
    {"weather": "dusk", "seed": 121, "stops": [S(6, "rsrsrs", 13, 11, friends=[(5, -3.5)]), S(9, "gsg", 14, 8, traps=[("log", 0, 0.7)]),
                                                S(10, "hrsrsrh", 13, 12, turn=25), S(9, "ssssss", 14, 11, friends=[(4, 3.5)]), S(9)], "safe_side": 1},
    {"weather": "dusk", "seed": 122, "stops": [S(6, "rsrsr", 13, 10), S(8, "hgh", 9, 5, y=3.0, cliff=(16, 4)), S(9, "srsrs", 9, 6, y=3.0, cliff=(16, 4.5)),
                                                S(9, "grsrg", 13, 11, y=0, turn=-15, traps=[("fire", 0, 0.7), ("fire", 4, 0.7)]), S(9)]},
    {"weather": "dusk", "seed": 123, "stops": [S(6, "srsrsr", 13, 11), S(10, "gg", 14, 4, far=[(15, -4), (17, -1), (17, 2), (15, 5)]),
                                                S(10, "hsrsrsh", 13, 12, turn=20, traps=[("log", 0, 0.7), ("spikes", 6, 0.7)]), S(9, "ggsss", 14, 11), S(9)]},
    {"weather": "dusk", "seed": 124, "stops": [S(6, "rsrsrs", 13, 11, friends=[(11, 0)]), S(7, "hghg", 14, 10, traps=[("spikes", 3, 0.7)]),
                                                S(8, "srsrsrs", 12, 12, turn=-25, friends=[(8, -3.4)]), S(7, "gshsg", 14, 11), S(7, "sssssss", 13, 12), S(8)],
     "safe_side": -1},

    # --- Marsh in the fog: they come out of the mist closer and faster -------------------------
    {"weather": "fog", "seed": 125, "stops": [S(6, "rsrsrs", 12, 11), S(9, "gshg", 12, 9, crates=[(6, -2), (6, 2)]), S(10, "srsrsrsr", 12, 13, turn=20),
                                               S(9, "hhghh", 12, 11), S(9, "ssssss", 11, 12), S(8)]},
    {"weather": "fog", "seed": 126, "stops": [S(6, "srsrsr", 12, 11, traps=[("spikes", 0, 0.8), ("spikes", 5, 0.8)]), S(9, "ghg", 11, 7, y=1.5),
                                               S(9, "rsrsrsr", 11, 12, y=0, turn=-20, traps=[("log", 0, 0.8)]), S(9, "gshshg", 12, 12), S(9)]},
    {"weather": "fog", "seed": 127, "stops": [S(6, "rsrsrsr", 12, 12, friends=[(4, 4)]), S(9, "gsgsg", 12, 11), S(10, "ssrssrss", 11, 13, turn=25),
                                               S(9, "hhgghh", 12, 12, friends=[(4, -4)]), S(9)], "safe_side": 1},
    {"weather": "fog", "seed": 128, "stops": [S(6, "srsrsrs", 12, 12), S(8, "ghg", 9, 5, y=3.0, cliff=(15, 4.5)), S(9, "sssss", 9, 7, y=3.0, cliff=(15, 5)),
                                               S(9, "gsrsrsg", 12, 13, y=0, turn=-20, traps=[("fire", 0, 0.8), ("fire", 6, 0.8)]), S(9, "hhhhhh", 12, 12), S(8)]},
    {"weather": "fog", "seed": 129, "stops": [S(6, "rsrsrsrs", 12, 13), S(10, "ggg", 12, 7, far=[(14, -5), (16, -2), (16, 2), (14, 5)]),
                                               S(10, "hsrsrsrh", 12, 13, turn=20, traps=[("log", 0, 0.8), ("log", 7, 0.8)]), S(9, "gsgsgs", 12, 12), S(9)]},
    {"weather": "fog", "seed": 130, "stops": [S(6, "srsrsrsr", 12, 13, friends=[(11, 0)]), S(9, "ghghg", 13, 12, traps=[("spikes", 4, 0.7)], crates=[(7, -3), (7, 3)]),
                                               S(10, "ssssssss", 13, 14, turn=-25, friends=[(11, 2)]), S(9, "gghhgg", 13, 12),
                                               S(9, "rsgsgsr", 12, 13), S(8)], "safe_side": -1},
]

# The curve the levels are made for: the casual bot's first-try win rate per level, in percent.
# Near certain while the basics are learnt, then falling steadily (a point and a half a level) to a
# clear challenge by the last level; the continue after an advert is there to save most of the rest.
TARGET_FIRST_TRY = [100.0 if n <= 3 else round(100 - (n - 3) * 1.6, 1) for n in range(1, len(LEVELS) + 1)]

# Each level's pressure: what brings the level, as it is made, onto the target curve for the casual
# bot (tools/calibrate_pressure.py measures and writes this table).
PRESSURE = [1.00, 1.00, 1.00, 2.18, 2.18, 2.18, 2.18, 2.18, 2.18, 2.18, 2.18, 1.41, 1.98, 2.13, 1.74, 1.78, 2.03, 2.13, 2.18, 1.87, 1.87, 1.37, 1.89, 1.70, 1.87, 1.70, 1.76, 1.28, 1.70, 1.59]
for _level, _pressure in zip(LEVELS, PRESSURE):
    _level.setdefault("pressure", _pressure)
