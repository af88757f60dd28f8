#pragma once

#include <QIcon>
#include <QPixmap>

namespace brevix
{

// The picture list imlIcone, numbered from 1 as the windows use it.
enum Picture : int {
    PictureNoDelayed = 1, // alarm editor: the delayed list is empty
    PictureDelayed = 2, // alarm editor: the delayed list has lines
    PictureAlarmsOff = 3, // cmdAlarm while the alarms are not active
    PictureAlarmsOn = 4, // cmdAlarm while the alarms are active
    PictureTrayShown = 5, // tray icon while the main window is shown
    PictureTrayHidden = 6, // tray icon while the main window is hidden
    PictureSort = 7, // cmdSort
    PictureReverseSort = 8, // cmdTros
    PictureFind = 9, // cmdFind
    PictureOptions = 10, // cmdOptions
    PictureShiftLeft = 11, // cmdSX
    PictureShiftRight = 12, // cmdDX
    PictureHelp = 13, // cmdHelp
    PictureHide = 14, // cmdHide
    PictureExit = 15, // cmdExit
};
constexpr int PictureCount = 15;

// Picture `index` of imlIcone (1..PictureCount), in every drawn size; a null
// icon for any other index.
QIcon BrevixPicture(int index);

// The program's icon: window icon of every window and the About box pictures.
QIcon BrevixWindowIcon();

// The speech balloon imgFumetto of the alarm and summation windows, 32 by 32.
QPixmap BalloonPicture();

} // namespace brevix
