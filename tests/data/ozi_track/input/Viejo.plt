OziExplorer Track Point File Version 2.0
WGS 84
Altitude is in Feet
Reserved 3
0,2,255,,0,0,2,8421376
40.1,-3.1,1,100,36169.6307194,09-Jan-99, 3:08:14
40.2,-3.2,0,200,36169.6307194
