# Writes stages_expected.txt: maintenance, intake and growth results of groups of
# stage_ration.txt with some inputs changed, worked out step by step in single precision,
# for stages_table_test.
# Run: python3 stages_expected.py > stages_expected.txt
import math
import os
import struct


def f32(x):
    return struct.unpack('f', struct.pack('f', x))[0]


def read_groups():
    groups, g = {}, None
    for line in open(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'stage_ration.txt')):
        line = line.strip()
        if not line or line.startswith('#'):
            continue
        if line.startswith('['):
            g = {} if line == '[Group]' else None
            continue
        if g is None or '=' not in line:
            continue
        k, v = [x.strip() for x in line.split('=', 1)]
        g[k] = v
        if k == 'Name':
            groups[v] = g
    return groups


NUM = lambda g, k: f32(float(g.get(k, 0)))
INT = lambda g, k: int(g.get(k, 0))
TXT = lambda g, k: g.get(k, '')
BOOL = lambda g, k: g.get(k, 'False') == 'True'

BREEDS = [
    (["Angus", "Charolais", "Chianina", "Galloway", "Hereford", "Limousin", "Longhorn", "Maine Anjou",
      "Piedmontese", "Pinzgauer", "Polled Hereford", "Red Poll", "Salers", "Shorthorn", "South Devon",
      "Tarentaise"], 0.070, 0.084),
    (["Ayrshire", "Brown Swiss", "Friesian", "Guernsey", "Holstein", "Jersey"], 0.073, 0.073),
    (["Braford", "Brangus", "S. Gertudis"], 0.067, 0.080),
    (["Brahman", "Canchin", "Gir", "Guzerat", "Nellore", "Sahiwal"], 0.064, 0.077),
    (["Braunvieh", "Simmental"], 0.084, 0.084),
    (["Gelbvieh"], 0.074, 0.089),
]
INDICUS = ["Braford", "Brahman", "Brangus", "Canchin", "Gir", "Guzerat", "Nellore", "Sahiwal", "S. Gertudis"]


def D(b):
    for names, d, l in BREEDS:
        if b in names:
            return f32(d)
    return 0.0


def Lc(b):
    for names, d, l in BREEDS:
        if b in names:
            return f32(l)
    return 0.0


def eti(t, h, w, s):
    return (27.88 - 0.456 * t + 0.010754 * t ** 2.0 - 0.4905 * h + 0.00088 * h ** 2.0 + 1.1507 * w
            - 0.126447 * w ** 2.0 + 0.019876 * t * h - 0.046313 * t * w + 0.4167 * s)


def maintenance(g, st):
    o = {}
    wind, temp, ptemp, rh, prh = NUM(g, 'WindSpeed'), NUM(g, 'Temp'), NUM(g, 'PrevTemp'), NUM(g, 'RH'), NUM(g, 'PrevRH')
    ws = f32(wind * 1000 / 3600)
    sbw = NUM(g, 'SBW')
    if st.get('UseBeefNRC') or (st['LevelOne'] and TXT(g, 'BreedType') != 'Dairy'):
        o['UPA'] = o['SPA'] = o['FPN'] = 0.0
        o['MPMaint'] = f32(3.8 * sbw ** 0.75)
    else:
        o['UPA'] = f32(sbw ** 0.5 / 0.67 * 2.75)
        o['SPA'] = f32(sbw ** 0.6 / 0.67 * 0.2)
        o['FPN'] = f32(st['TotalIDM'] * 0.09)
        o['MPMaint'] = f32(o['SPA'] + o['UPA'] + o['FPN'])
    sysm = TXT(g, 'BreedingSystem')
    if sysm == 'Straightbred':
        dry, lact = D(TXT(g, 'Breed')), Lc(TXT(g, 'Breed'))
    elif sysm == '2-Way Cross':
        dry = f32((D(TXT(g, 'DamBreed')) + D(TXT(g, 'SireBreed'))) / 2)
        lact = f32((Lc(TXT(g, 'DamBreed')) + Lc(TXT(g, 'SireBreed'))) / 2)
    elif sysm == '3-Way Cross':
        dry = f32((D(TXT(g, 'GrandsireBreed')) + D(TXT(g, 'GranddamBreed'))) / 4 + D(TXT(g, 'SireBreed')) / 2)
        lact = f32((Lc(TXT(g, 'GrandsireBreed')) + Lc(TXT(g, 'GranddamBreed'))) / 4 + Lc(TXT(g, 'SireBreed')) / 2)
    else:
        dry = lact = 0.0
    o['DryNEmMult'], o['LactNEmMult'] = dry, lact
    at, bt = TXT(g, 'AnimalType'), TXT(g, 'BreedType')
    cs9 = NUM(g, 'CS9')
    if at in ('Lactating Dairy Cow', 'Lactating Beef Cow'):
        a1 = lact
    elif at == 'Dry Cow':
        a1 = dry
    else:
        bf = 1.0 if bt == 'Beef' else 1.034 if bt == 'Beef x Dairy' else 1.068
        a1 = f32(dry * ((cs9 - 1) * 0.05 + 0.8) * bf)
    o['a1'] = a1
    o['L'] = o['COMP'] = 1.0
    o['TpAdj'] = f32(eti(ptemp, prh, ws, NUM(g, 'HoursOfSunlight'))) if ptemp > 20 else ptemp
    tp = o['TpAdj']
    o['a2'] = f32((88.426 - 0.785 * tp + 0.0116 * tp ** 2.0 - 77) / 1000)
    fbw = NUM(g, 'FBW')
    o['STAND'] = f32(NUM(g, 'TimeStanding') * 0.1 * fbw)
    o['PSCHANGE'] = f32(INT(g, 'BodyPositionChanges') * 0.062 * fbw)
    o['FLATDISTANCE'] = f32(NUM(g, 'FlatDistanceWalked') / 1000 * 0.621 * fbw)
    o['SLOPEDDISTANCE'] = f32(NUM(g, 'SlopedDistanceWalked') / 1000 * 6.69 * fbw)
    o['ACT'] = f32((o['PSCHANGE'] + o['STAND'] + o['FLATDISTANCE'] + o['SLOPEDDISTANCE']) / 1000)
    o['NEm_NS'] = f32(sbw ** 0.75 * (1.0 * a1 * 1.0 + o['a2']) + o['ACT'])
    add = TXT(g, 'Additive')
    o['NEmAdditive'] = f32(1.12) if add in ('Implant + Ionophore', 'Ionophore') and not BOOL(g, 'AddedFat') else 1.0
    o['NEm_CS'] = 1.0
    nema = o['NEma'] = st['TotalNEmConc']
    o['Im_NS'] = f32(o['NEm_NS'] / (nema * o['NEmAdditive'])) if nema > 0 else 0.0
    o['NEga'] = st['TotalNEgConc']
    dmf = st['TotalDMFed']
    if at in ('Replacement Heifer', 'Growing/Finishing'):
        o['NEFP'] = f32((dmf - o['Im_NS']) * o['NEga'])
    else:
        o['NEFP'] = f32((dmf - o['Im_NS']) * nema)
    w = sbw if sbw != 0 else 1.0
    o['SA'] = f32(0.09 * w ** 0.67)
    o['HE'] = f32((st['MEI'] - o['NEFP']) / o['SA']) if o['SA'] > 0 else 0.0
    mud = {"No Mud": 1, "Some Mud on Lower Body": 2, "Mud on Lower Body and Sides": 3,
           "Heavily Covered with Mud": 4}.get(TXT(g, 'HairCoat'), 0)
    o['MudAdj'] = f32(1 - (mud - 1) * 0.2) if mud <= 2 else f32(0.8 - (mud - 2) * 0.3)
    o['HideAdj'] = {"Thin": f32(0.8), "Average": 1.0, "Thick": f32(1.2)}.get(TXT(g, 'Hide'), 0.0)
    o['EI'] = f32((7.36 - 0.296 * wind + 2.55 * NUM(g, 'HairDepth')) * o['MudAdj'] * o['HideAdj'])
    days = round(NUM(g, 'Age') * 30.4)  # halves to even, as the program rounds
    if days <= 30:
        o['TI'] = 2.5
    elif days <= 183:
        o['TI'] = 6.5
    elif days <= 363:
        o['TI'] = f32(5.1875 + 0.3125 * cs9)
    else:
        o['TI'] = f32(5.25 + 0.75 * cs9)
    o['INSUL'] = f32(o['TI'] + o['EI'])
    o['LCT'] = f32(39 - 0.85 * o['HE'] * o['INSUL'])
    o['MEcs'] = f32((o['LCT'] - temp) * o['SA'] / o['INSUL']) if temp < o['LCT'] and o['INSUL'] != 0 else 0.0
    me = st['TotalMEConc']
    o['km'] = f32(st['TotalNEmConc'] / me) if me > 0 else 0.0
    o['NEmcs'] = f32(o['km'] * o['MEcs'])
    o['CETI'] = f32(eti(temp, rh, ws, NUM(g, 'HoursOfSunlight')))
    if sysm == 'Straightbred':
        ind = TXT(g, 'Breed') in INDICUS
    elif sysm == '2-Way Cross':
        ind = TXT(g, 'DamBreed') in INDICUS or TXT(g, 'SireBreed') in INDICUS
    elif sysm == '3-Way Cross':
        ind = any(TXT(g, k) in INDICUS for k in ('SireBreed', 'GranddamBreed', 'GrandsireBreed'))
    else:
        ind = False
    o['BosIndicus'] = 1.0 if ind else 0.0
    if ind:
        o['NEmhs'] = {"None": 1.0, "Rapid/Shallow": f32(1.07), "Open Mouth": f32(1.18)}.get(TXT(g, 'HeatStress'), 0.0)
    else:
        c = o['CETI']
        o['NEmhs'] = f32(1.09857 - 0.01343 * c + 0.000457 * c ** 2.0) if temp > 20 else 1.0
    if temp < 20:
        o['NEmhs'] = 1.0
    o['NEMaint'] = f32((o['NEmcs'] + o['NEm_NS']) * o['NEmhs'])
    o['Im'] = f32(o['NEMaint'] / (nema * o['NEmAdditive'])) if nema > 0 else 0.0
    ip = f32(st['MEPreg'] / me) if me > 0 else 0.0
    o['Ip'] = 0.0 if ip < 0 else ip
    re = f32((dmf - o['Im'] - o['Ip']) * st['TotalNEgConc'])
    if bt == 'Dairy' and INT(g, 'DaysPregnant') > 190:
        re = f32(re - st['MEPreg'] * 0.14)
    else:
        re = f32(re - st['MEPreg'] * 0.13)
    o['RE'] = re
    o['MEm_WO_Urea'] = f32(o['NEMaint'] / o['km']) if o['km'] > 0 else 0.0
    return o


def intake(g, st):
    o = {}
    temp = NUM(g, 'Temp')
    at = TXT(g, 'AnimalType')
    grow = at == 'Growing/Finishing'
    eq = st['EQSBW']
    bfaf = 1.0
    if grow and eq > 350:
        bfaf = f32(0.97) if eq <= 399 else f32(0.90) if eq <= 449 else f32(0.82) if eq <= 499 else f32(0.73)
    o['BFAF'] = bfaf
    o['BI'] = f32(1.08) if TXT(g, 'Breed') == 'Holstein' and TXT(g, 'BreedingSystem') == 'Straightbred' and grow else 1.0
    add = TXT(g, 'Additive')
    ion = f32(0.96) if add in ('Implant + Ionophore', 'Ionophore') else 1.0
    o['ADTV'] = (1.0 if 'Implant' in add else f32(0.94)) if grow else 1.0
    o['MUD'] = f32(1 - 0.01 * NUM(g, 'MudDepth'))
    if BOOL(g, 'StormExposure') and temp < 13:
        o['TEMP1'] = 1.0
    elif temp > 20:
        x = (-0.9708 * st['CETI'] + 119.62) / 100
        o['TEMP1'] = f32(x) if TXT(g, 'NightCooling') == 'None' else f32((1 - x) * 0.75 + x)
    elif temp < -20:
        o['TEMP1'] = f32(1.16)
    else:
        o['TEMP1'] = f32(1.0433 - 0.0044 * temp + 0.0001 * temp ** 2.0)
    o['lag'] = f32(1 - math.exp(-0.316 * (INT(g, 'DaysSinceCalving') / 7 + 2.36)))
    nem = o['NEm_F'] = st['TotalNEmConc']
    nd = o['NEm_F_D'] = f32(0.95) if nem <= 1 else nem
    sbw, fbw = NUM(g, 'SBW'), NUM(g, 'FBW')
    t = INT(g, 'DaysPregnant')
    my = st['MilkYield']
    pred = 0.0
    if at == 'Lactating Dairy Cow' and (st.get('UseHarwin') or BOOL(g, 'BosIndicus')):
        m = 1.7 if NUM(g, 'MilkProduction') > 15 else 0.0
        pred = f32(fbw ** 0.75 * (0.1462 * nem - 0.0517 * nem ** 2.0 - 0.0074)
                   + (0.15 * NUM(g, 'MilkFat') + 0.4) * 0.305 * my + m)
    elif at == 'Lactating Beef Cow':
        b = sbw ** 0.75 * (0.04997 * nem ** 2.0 + (0.0384 if t < 259 else 0.04631))
        pred = f32(b / nd * o['TEMP1'] * o['MUD'] + my * 0.2)
    elif grow or at == 'Replacement Heifer':
        c = (0.2435 * nem - 0.0466 * nem ** 2.0 - (0.0869 if NUM(g, 'Age') > 12 else 0.1128))
        pred = f32((sbw - NUM(g, 'CW')) ** 0.75 * c / nd * bfaf * o['BI'] * o['ADTV'] * o['TEMP1'] * o['MUD'])
        if t > 259:
            pred = f32(pred * 0.8)
    elif at == 'Lactating Dairy Cow':
        pred = f32(((0.15 * NUM(g, 'MilkFat') + 0.4) * 0.305 * my + fbw * 0.0185) * o['TEMP1'] * o['MUD'] * o['lag'])
    elif at == 'Dry Cow':
        pred = f32(sbw * 0.02 * o['TEMP1'] * o['MUD'] * (0.8 if t > 259 else 1.0))
    o['PredDMI'] = f32(pred * ion)
    return o


def growth(g, st):
    o = {}
    at = TXT(g, 'AnimalType')
    srw = 478.0
    if at == 'Growing/Finishing':
        srw = {"27% Body Fat": 462.0, "25% Body Fat": 435.0, "22% Body Fat": 400.0}.get(TXT(g, 'Grade'), 478.0)
    o['SRW'] = srw
    fsbw = o['FSBW'] = NUM(g, 'MW')
    sbw = NUM(g, 'SBW')
    eq = o['EQSBW'] = f32(srw / fsbw * sbw) if fsbw > 0 else sbw
    re = st['RE']
    swg = f32(13.91 * re ** 0.9116 * eq ** -0.6837) if re > 0 and eq > 0 else 0.0
    if at not in ('Replacement Heifer', 'Growing/Finishing'):
        swg = st['ADG']
    o['SWG'] = swg
    ebg = f32(swg * 0.956)
    o['EBG'] = 0.0 if ebg < 0 else ebg
    o['EQEBW'] = f32(eq * 0.891)
    o['NEGrowth'] = f32(0.0635 * o['EQEBW'] ** 0.75 * o['EBG'] ** 1.097) if o['EQEBW'] > 0 else 0.0
    me, neg = st['TotalMEConc'], st['TotalNEgConc']
    meg = f32(me / neg * o['NEGrowth']) if neg > 0 else 0.0
    if TXT(g, 'BreedType') == 'Dairy' and at in ('Dry Cow', 'Replacement Heifer') and INT(g, 'DaysPregnant') > 259:
        o['MEMammogenesis'] = f32(1 / (neg / me))
        o['MPMammogenesis'] = f32(80 / 0.28908)
    else:
        o['MEMammogenesis'] = o['MPMammogenesis'] = 0.0
    o['MEGrowth'] = f32(o['MEMammogenesis'] + meg)
    pig = f32(swg * (268 - 29.4 * o['NEGrowth'] / swg) / (swg * 1000) * 100) if swg != 0 else 0.0
    o['ProteinInGain'] = 0.0 if pig < 0 else pig
    eff = f32(0.28908) if eq >= 478 else f32((83.4 - 0.114 * eq) / 100)
    o['ProteinInGainToMPg'] = 0.0 if eff < 0 else eff
    o['LWG'] = swg
    mpg = f32(o['ProteinInGain'] / 100 * (swg * 1000) / eff) if eff > 0 else 0.0
    o['MPGrowth'] = f32(mpg + o['MPMammogenesis'])
    return o


# name, stage, group, changed inputs, engine values the stage reads
SCENARIOS = [
    ('SteerWalkingUphill', 'Maintenance', 'Steer',
     {'SlopedDistanceWalked': '800', 'HairCoat': 'Mud on Lower Body and Sides', 'Hide': 'Thin', 'Temp': '-15',
      'Age': '6'},
     {'TotalIDM': 2400, 'MEI': 21, 'TotalMEConc': 2.6, 'TotalNEmConc': 1.7, 'TotalNEgConc': 1.1, 'MEPreg': 0}),
    ('HeiferHeavilyMuddyInTheCold', 'Maintenance', 'Bull',
     {'AnimalType': 'Replacement Heifer', 'BreedType': 'Beef x Dairy', 'BreedingSystem': '3-Way Cross',
      'SireBreed': 'Holstein', 'GranddamBreed': 'Gelbvieh', 'GrandsireBreed': 'Nellore', 'HairCoat': 'Heavily Covered with Mud',
      'Hide': 'Odd', 'CS9': '4', 'Age': '1', 'DaysPregnant': '100', 'HeatStress': 'Rapid/Shallow'},
     {'TotalIDM': 1800, 'MEI': 15, 'TotalMEConc': 2.4, 'TotalNEmConc': 1.5, 'TotalNEgConc': 0.9, 'MEPreg': 0.8}),
    ('DairyCowInTheHeat', 'Maintenance', 'Dairy Cow',
     {'Temp': '32', 'RH': '75', 'PrevTemp': '29', 'PrevRH': '70', 'DaysPregnant': '195', 'CS9': '3',
      'HairCoat': 'Unknown', 'Age': '11.9', 'Additive': 'Ionophore'},
     {'TotalIDM': 4200, 'MEI': 60, 'TotalMEConc': 2.7, 'TotalNEmConc': 1.75, 'TotalNEgConc': 1.15, 'MEPreg': 2.5}),
    ('BeefCowLevelOne', 'Maintenance', 'Beef Cow',
     {'DaysPregnant': '200', 'Age': '6.1'},
     {'TotalIDM': 3000, 'MEI': 22, 'TotalMEConc': 2.3, 'TotalNEmConc': 1.3, 'TotalNEgConc': 0.75, 'MEPreg': 1.4,
      'LevelOne': True}),
    ('SteerIntake', 'Intake', 'Steer',
     {'MudDepth': '12', 'Temp': '24', 'Breed': 'Holstein', 'Additive': 'Ionophore'},
     {'EQSBW': 470, 'CETI': 23.5, 'TotalNEmConc': 1.9, 'MilkYield': 0}),
    ('HeiferIntakeWithConceptus', 'Intake', 'Steer',
     {'AnimalType': 'Replacement Heifer', 'Age': '12', 'CW': '30', 'DaysPregnant': '265', 'Temp': '-10',
      'StormExposure': 'True'},
     {'EQSBW': 380, 'CETI': 5, 'TotalNEmConc': 1.2, 'MilkYield': 0}),
    ('DairyCowIntake', 'Intake', 'Dairy Cow',
     {'MudDepth': '5', 'NightCooling': 'Yes', 'DaysSinceCalving': '45'},
     {'EQSBW': 500, 'CETI': 26, 'TotalNEmConc': 1.72, 'MilkYield': 30}),
    ('HarwinCowIntake', 'Intake', 'Dairy Cow',
     {'MilkProduction': '32', 'Additive': 'Implant + Ionophore'},
     {'EQSBW': 500, 'CETI': 26, 'TotalNEmConc': 1.72, 'MilkYield': 32, 'UseHarwin': True}),
    ('BeefCowIntake', 'Intake', 'Beef Cow',
     {'Temp': '-30', 'MudDepth': '20', 'DaysPregnant': '259'},
     {'EQSBW': 420, 'CETI': 0, 'TotalNEmConc': 1.1, 'MilkYield': 7.5}),
    ('DryCowIntake', 'Intake', 'Dry Cow', {'Temp': '5'},
     {'EQSBW': 478, 'CETI': 3, 'TotalNEmConc': 0.97, 'MilkYield': 0}),
    ('SteerGrowth', 'Growth', 'Steer', {'Grade': '25% Body Fat', 'SBW': '420'},
     {'RE': 4.2, 'ADG': 1.1, 'TotalMEConc': 2.9, 'TotalNEgConc': 1.3}),
    ('LightHeiferGrowth', 'Growth', 'Bull', {'AnimalType': 'Replacement Heifer', 'MW': '600', 'SBW': '250'},
     {'RE': 1.6, 'ADG': 0.7, 'TotalMEConc': 2.5, 'TotalNEgConc': 0.95}),
    ('DairyHeiferCloseUp', 'Growth', 'Dry Cow',
     {'AnimalType': 'Replacement Heifer', 'SBW': '560', 'MW': '680', 'DaysPregnant': '262'},
     {'RE': 2.1, 'ADG': 0.6, 'TotalMEConc': 2.45, 'TotalNEgConc': 0.92}),
    ('DairyCowGrowth', 'Growth', 'Dairy Cow', {},
     {'RE': -1, 'ADG': 0.15, 'TotalMEConc': 2.7, 'TotalNEgConc': 1.15}),
]

STAGES = {'Maintenance': maintenance, 'Intake': intake, 'Growth': growth}

if __name__ == '__main__':
    groups = read_groups()
    print('# Written by stages_expected.py.')
    for name, stage, group, changes, state in SCENARIOS:
        g = dict(groups[group])
        g.update(changes)
        st = {k: (f32(v) if not isinstance(v, bool) else v) for k, v in state.items()}
        st.setdefault('LevelOne', False)
        st['TotalDMFed'] = f32(sum(f32(float(q)) for q in g['QtyFed'].split(';')))
        print('[%s]' % name)
        print('> stage %s' % stage)
        print('> group %s' % group)
        for k, v in changes.items():
            print('> set %s %s' % (k, v))
        for k, v in state.items():
            print('> state %s %s' % (k, v))
        for k, v in STAGES[stage](g, st).items():
            print('%s %r' % (k, v))
