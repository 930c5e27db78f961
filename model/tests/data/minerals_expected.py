# Writes minerals_expected.txt: the mineral and vitamin results of a few groups on two feeds,
# worked out step by step in single precision, for minerals_table_test.
# Run: python3 minerals_expected.py > minerals_expected.txt
import struct, math
def f32(x): return struct.unpack('f', struct.pack('f', x))[0]
N = ['Ca','P','Mg','K','Na','Cl','S','Co','Cu','I','Fe','Mn','Se','Zn','VitA','VitD','VitE']
F1 = dict(zip(N,[0.9,0.45,0.28,1.6,0.18,0.35,0.22,0.4,12,0.6,150,45,0.25,55,4.5,0.9,25]))
B1 = dict(zip(N,[0.6,0.65,0.16,0.9,0.9,0.9,1,1,0.04,0.85,0.1,0.0075,1,0.15,1,1,1]))
F2 = dict(zip(N,[20,8,3,0.5,6,9,1,10,800,50,2000,1500,20,2500,300,80,1500]))
B2 = dict(zip(N,[0.7,0.7,0.3,0.95,0.95,0.95,1,1,0.05,0.9,0.1,0.01,1,0.2,1,1,1]))
feeds = [(F1,B1),(F2,B2)]
ITEMS = ['Intake','Supplied','DietConc','Fecal','Urinary','Maint','Lactation','Growth','Pregnancy','TAC','NetReq','Required','Excess','FeedFecal','ExcessUrinary','Excretion','MaxTol']
MAXTOL = [0,0,0,0,0,0,0.4,10,100,50,1000,1000,2,500,66,9.9,1984.5]
BEEF = {'K':(0.6,0.6,0.7,True),'Na':(0.07,0.07,0.1,True),'Mg':(0.1,0.12,0.2,True),'S':(0.15,0.15,0.15,True),
 'Co':(0.1,0.1,0.1,False),'Cu':(10,10,10,False),'I':(0.5,0.5,0.5,False),'Fe':(50,50,50,False),'Mn':(20,40,40,False),
 'Se':(0.1,0.1,0.1,False),'Zn':(30,30,30,False),'VitA':(2.2,2.8,3.9,False),'VitD':(0.275,0.275,0.275,False)}

def run(g, qty):
    q = [f32(x) for x in qty]
    dmi = f32(q[0] + q[1])
    W, G, M, MW, CBW, PIG = [f32(g[k]) for k in ('SBW','SWG','Milk','MW','CBW','PIG')]
    t, L = g['t'], g['L']; temp = f32(g['Temp'])
    bt, at = g['BreedType'], g['AnimalType']
    dairy = bt in ('Dairy','Beef x Dairy')
    onSupply = bt == 'Dairy' and at != 'Growing/Finishing'
    out = {}
    pman = None
    for n, name in enumerate(N):
        r = {k:0.0 for k in ITEMS}
        for (F,B),qq in zip(feeds,q):
            c = f32(F[name]); b = f32(B[name])
            a = f32(c/100*qq*1000) if n <= 6 else f32(c*qq)
            r['Intake'] = f32(r['Intake'] + a)
            r['Supplied'] = f32(r['Supplied'] + f32(b*a))
            r['DietConc'] = f32(r['Intake']/(dmi*1000)*100) if n <= 6 else f32(r['Intake']/dmi)
        r['TAC'] = 1.0
        beefCl = False
        def preg(d, v): return v if t >= d else 0.0
        if name == 'VitE':
            gr = 'Grazing' in g['Activity']; dry = at == 'Dry Cow'
            f = (0.5 if dry else 0.26) if gr else (1.6 if dry else 0.8)
            r['NetReq'] = f32(W*f)
        elif dairy:
            pw = (MW**0.22 if MW>0 else 0.0)
            fact = True
            warm = 1 if temp > 30 else (0 if temp >= 25 else -1)
            if name == 'Ca':
                r['Fecal'] = f32(W/100*1.54 if L <= 0 else W/100*3.1)
                r['Urinary'] = f32(W/100*0.08)
                r['Pregnancy'] = f32(0.02456*math.exp((0.05581-0.00007*t)*t) - 0.02456*math.exp((0.05581-0.00007*(t-1))*(t-1))) if t>=191 else 0.0
                br = g['Breed']
                r['Lactation'] = 0.0 if L == 0 else f32(M*(1.22 if br in ('Holstein','Milking Shorthorn') else 1.45 if br=='Jersey' else 1.37))
                r['Growth'] = f32(9.83*pw*W**-0.22*G/0.96) if (W>0 and G>0) else 0.0
            elif name == 'P':
                r['Fecal'] = f32(dmi*(1.0 if 'Cow' in at else 0.8))
                r['Urinary'] = f32(W*0.002)
                r['Pregnancy'] = f32(0.02743*math.exp((0.05527-0.000075*t)*t) - 0.02743*math.exp((0.05527-0.000075*(t-1))*(t-1))) if t>=190 else 0.0
                r['Lactation'] = 0.0 if L == 0 else f32(M*1.0)
                r['Growth'] = f32((1.2+4.635*pw*W**-0.22)*G/0.96) if (W>0 and G>0) else 0.0
            elif name == 'K':
                r['Fecal'] = f32(dmi*(6.1 if at=='Lactating Dairy Cow' else 2.6))
                r['Urinary'] = f32(W*0.038 + (W/100*0.4 if warm>0 else W/100*0.04 if warm==0 else 0))
                r['Pregnancy'] = f32(preg(191,1.027)); r['Lactation']=f32(M*1.5); r['Growth']=f32(G*1.6)
            elif name == 'Na':
                r['Fecal'] = f32(dmi*(0.038 if at=='Lactating Dairy Cow' else 0.015))
                r['Urinary'] = f32(0 + (W/100*0.5 if warm>0 else W/100*0.1 if warm==0 else 0))
                r['Pregnancy'] = f32(preg(191,1.39)); r['Lactation']=f32(M*0.63); r['Growth']=f32(G/0.96*1.4)
            elif name == 'Cl':
                r['Fecal'] = f32(W/100*2.25); r['Pregnancy']=f32(preg(191,1.0)); r['Lactation']=f32(M*1.15); r['Growth']=f32(G/0.96)
            elif name == 'Mg':
                r['Fecal'] = f32(W*0.003); r['Pregnancy']=f32(preg(191,0.33)); r['Lactation']=0.0 if L==0 else f32(M*0.15); r['Growth']=f32(G/0.96*0.45)
            elif name == 'Cu':
                r['Fecal'] = f32(W*0.0071)
                r['Pregnancy'] = 0.0 if t==0 else 0.5 if t<100 else 1.5 if t<=225 else 2.0
                r['Lactation'] = 0.0 if L==0 else f32(M*0.15); r['Growth']=f32(G/0.96*1.15)
            elif name == 'Fe':
                r['Pregnancy']=f32(preg(191,18)); r['Lactation']=f32(M*1.0); r['Growth']=f32(G/0.96*34)
            elif name == 'Mn':
                r['Fecal']=f32(W*0.002); r['Pregnancy']=f32(preg(191,0.3)); r['Lactation']=0.0 if L<=0 else f32(M*0.03); r['Growth']=f32(G/0.96*0.7)
            elif name == 'Zn':
                r['Fecal']=f32(W*0.033); r['Urinary']=f32(W*0.012); r['Pregnancy']=f32(preg(191,12)); r['Lactation']=f32(M*4.0); r['Growth']=f32(G/0.96*24)
            else:
                fact = False
                if name=='S': r['NetReq']=f32(dmi*2.0)
                elif name=='Co': r['NetReq']=f32(dmi*0.11)
                elif name=='I': r['NetReq']=f32(W/100*0.6 if L<=0 else W/100*1.5)
                elif name=='Se': r['NetReq']=f32(dmi*0.3)
                elif name=='VitA': r['NetReq']=f32(W*0.08 if (at=='Replacement Heifer' and t<=259) else W*0.11)
                elif name=='VitD': r['NetReq']=f32(W*0.03)
            if fact:
                r['NetReq'] = f32(r['Fecal']+r['Urinary']+r['Pregnancy']+r['Lactation']+r['Growth'])
        elif name in ('Ca','P'):
            if name=='Ca':
                r['Maint']=f32(W*0.0154/0.5); r['Growth']=f32(G*1000*(PIG/100)*0.071/0.5); r['Lactation']=f32(M*1.23/0.5)
                r['Pregnancy']=f32(13.7/90*CBW/0.5) if t>=188 else 0.0
            else:
                r['Maint']=f32(W*0.016/0.68); r['Growth']=f32(G*1000*(PIG/100)*0.045/0.68); r['Lactation']=f32(M*0.95/0.68)
                r['Pregnancy']=f32(7.6/90*CBW/0.68) if t>=188 else 0.0
            r['NetReq']=f32(r['Pregnancy']+r['Maint']+r['Lactation']+r['Growth'])
        elif name=='Cl':
            beefCl=True; r['TAC']=0.0
        else:
            gq,pq,lq,pc = BEEF[name]
            f = gq if at=='Growing/Finishing' else pq if t>=1 else lq if L>=1 else 0.0
            r['NetReq'] = f32(f/100*dmi*1000 if pc else f*dmi)
        r['Required'] = 0.0 if beefCl else f32(r['NetReq']/r['TAC'])
        r['Excess'] = f32((r['Supplied'] if onSupply else r['Intake']) - r['Required'])
        E = f32(r['Intake']*r['TAC'] - r['NetReq'])
        s = E if E > 0 else 0.0
        un = r['Intake'] - r['Intake']*r['TAC']
        shares = {'Ca':(0.9,0.1),'P':(0.99,0.01),'K':(0,1),'Na':(0.5,0.5),'Cl':(0.5,0.5),'Mg':(0.75,0.25)}
        if name in shares:
            fs, us = shares[name]
            r['FeedFecal'] = f32(un + fs*s); r['ExcessUrinary'] = f32(us*s)
            if name in ('Ca','P'):
                base = (r['Urinary']+r['Fecal']) if bt=='Dairy' else r['Maint']
            else:
                base = r['Urinary']+r['Fecal']
            r['Excretion'] = f32(base + r['FeedFecal'] + r['ExcessUrinary']) if name in ('Ca','P') else f32(r['Urinary']+r['Fecal']+r['FeedFecal']+r['ExcessUrinary'])
        else:
            r['Excretion'] = r['Excess']
        r['MaxTol'] = f32(0.0 if dairy else 0.4) if name=='Mg' else f32(MAXTOL[n])
        if name=='P': pman = f32(r['Intake']-r['Lactation']-r['Pregnancy']-r['Growth'])
        out[name]=r
    return out, pman

SCEN = [
 ('DairyCow', dict(BreedType='Dairy',AnimalType='Lactating Dairy Cow',Breed='Holstein',SBW=600,MW=650,SWG=0.5,PIG=0,Milk=35,CBW=42,t=200,L=60,Temp=27,Activity='Tie-Stall Barns'), (19.7,0.3)),
 ('DairyHeifer', dict(BreedType='Dairy',AnimalType='Replacement Heifer',Breed='Ayrshire',SBW=350,MW=600,SWG=0.8,PIG=0,Milk=0,CBW=35,t=230,L=0,Temp=31,Activity='Intensive Grazing'), (8.9,0.15)),
 ('CrossDryCow', dict(BreedType='Beef x Dairy',AnimalType='Dry Cow',Breed='Jersey',SBW=450,MW=450,SWG=0.1,PIG=0,Milk=0,CBW=30,t=150,L=-5,Temp=10,Activity='Dry Lot'), (11.5,0.2)),
 ('BeefCow', dict(BreedType='Beef',AnimalType='Lactating Beef Cow',Breed='Angus',SBW=550,MW=600,SWG=0.3,PIG=16,Milk=8,CBW=38,t=200,L=60,Temp=15,Activity='Grazing'), (12.1,0.2)),
 ('BeefNursing', dict(BreedType='Beef',AnimalType='Lactating Beef Cow',Breed='Angus',SBW=550,MW=600,SWG=0.3,PIG=16,Milk=8,CBW=38,t=0,L=60,Temp=15,Activity='Dry Lot'), (12.1,0.2)),
 ('BeefSteer', dict(BreedType='Beef',AnimalType='Growing/Finishing',Breed='Angus',SBW=380,MW=600,SWG=1.4,PIG=15.5,Milk=0,CBW=0,t=0,L=0,Temp=15,Activity='Dry Lot'), (8.65,0.1)),
]

import sys
BIO = {'Ca':'CaBio','P':'PBio','Mg':'MgBio','K':'KBio','Na':'NaBio','Cl':'ClBio','S':'SBio','Co':'CoBio','Cu':'CuBio','I':'IBio','Fe':'FeBio','Mn':'MnBio','Se':'SeBio','Zn':'ZnBio','VitA':'VitABio','VitD':'VitDBio','VitE':'VitEBio'}
CONTENT = {n:n for n in N}; CONTENT['S']='s'; CONTENT['I']='i'
FIELDS = [('BreedType','BreedType'),('AnimalType','AnimalType'),('Breed','Breed'),('Activity','Activity'),('SBW','SBW'),('MW','MW'),('SWG','SWG'),('ProteinInGain','PIG'),('MilkProduction','Milk'),('CBW','CBW'),('DaysPregnant','t'),('DaysSinceCalving','L'),('Temp','Temp')]
w = sys.stdout.write
w('# Expected mineral and vitamin results of a few groups on two feeds; written by minerals_expected.py.\n')
w('[Feeds]\n')
for i,(F,B) in enumerate(feeds, 1):
    for n in N:
        w('F%d %s %r\n' % (i, CONTENT[n], F[n]))
        w('F%d %s %r\n' % (i, BIO[n], B[n]))
for name, g, qty in SCEN:
    out, pman = run(g, qty)
    w('[%s]\n' % name)
    for f, k in FIELDS: w('> %s %s\n' % (f, g[k]))
    w('> QtyFed %r %r\n' % qty)
    for n in N:
        for it in ITEMS:
            w('%s.%s %r\n' % (n, it, out[n][it]))
    w('P_Manure %r\n' % pman)
