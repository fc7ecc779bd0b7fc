OziExplorer Track Point File Version 2.1
WGS 84
Altitude is in Feet
Reserved 3
0,2,255,Pica d'Estats (Ñ),0,0,2,8421376
1
42.500000,1.500000,1,6891.404199,45505.3958333,01-Aug-24,09:30:00
