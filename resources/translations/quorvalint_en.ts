<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>TDataModuleDM</name>
    <message>
        <source>The server refused the connection or cannot be reached.</source>
        <translation>The server refused the connection or cannot be reached.</translation>
    </message>
    <message>
        <source>The server did not answer in time.</source>
        <translation>The server did not answer in time.</translation>
    </message>
    <message>
        <source>The server&apos;s name was not found.</source>
        <translation>The server&apos;s name was not found.</translation>
    </message>
    <message>
        <source>The server&apos;s certificate could not be verified.</source>
        <translation>The server&apos;s certificate could not be verified.</translation>
    </message>
    <message>
        <source>No secure connection to the server could be made.</source>
        <translation>No secure connection to the server could be made.</translation>
    </message>
    <message>
        <source>The server answered with an error.</source>
        <translation>The server answered with an error.</translation>
    </message>
    <message>
        <source>The connection to the server broke off.</source>
        <translation>The connection to the server broke off.</translation>
    </message>
    <message>
        <source>The request did not reach the server.</source>
        <translation>The request did not reach the server.</translation>
    </message>
</context>
<context>
    <name>TFormAbout</name>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>© 2026 The Quorvalint team. All rights reserved.</source>
        <translation>© 2026 The Quorvalint team. All rights reserved.</translation>
    </message>
    <message>
        <source>Game idea, rules and programming: the Quorvalint team</source>
        <translation>Game idea, rules and programming: the Quorvalint team</translation>
    </message>
    <message>
        <source>Command icons: Adwaita icon theme (CC-BY-SA 3.0)</source>
        <translation>Command icons: Adwaita icon theme (CC-BY-SA 3.0)</translation>
    </message>
    <message>
        <source>FreeWare program</source>
        <translation>FreeWare program</translation>
    </message>
    <message>
        <source>Administrators: admin@quorvalint.example</source>
        <translation>Administrators: admin@quorvalint.example</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Close window (Enter)</source>
        <translation>Close window (Enter)</translation>
    </message>
</context>
<context>
    <name>TFormGames</name>
    <message>
        <source>Games</source>
        <translation>Games</translation>
    </message>
    <message>
        <source>View (limit 100):</source>
        <translation>View (limit 100):</translation>
    </message>
    <message>
        <source>My participation</source>
        <translation>My participation</translation>
    </message>
    <message>
        <source>Own games</source>
        <translation>Own games</translation>
    </message>
    <message>
        <source>Suggestions to play</source>
        <translation>Suggestions to play</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>White</source>
        <translation>White</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Close this window</source>
        <translation>Close this window</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Create</translation>
    </message>
    <message>
        <source>Create game</source>
        <translation>Create game</translation>
    </message>
    <message>
        <source>Join</source>
        <translation>Join</translation>
    </message>
    <message>
        <source>Join the game</source>
        <translation>Join the game</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Start game (double-click to list)</source>
        <translation>Start game (double-click to list)</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Game list update</source>
        <translation>Game list update</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Help file</source>
        <translation>Help file</translation>
    </message>
    <message>
        <source>This game is no longer on the server.</source>
        <translation>This game is no longer on the server.</translation>
    </message>
</context>
<context>
    <name>TFormHints</name>
    <message>
        <source>Hints</source>
        <translation>Hints</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Check</translation>
    </message>
    <message>
        <source>Russian</source>
        <translation>Russian</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>Themes</source>
        <translation>Themes</translation>
    </message>
</context>
<context>
    <name>TFormInfo</name>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Login:</source>
        <translation>Login:</translation>
    </message>
    <message>
        <source>Country:</source>
        <translation>Country:</translation>
    </message>
    <message>
        <source>Registered:</source>
        <translation>Registered:</translation>
    </message>
    <message>
        <source>Email:</source>
        <translation>Email:</translation>
    </message>
    <message>
        <source>Win:</source>
        <translation>Win:</translation>
    </message>
    <message>
        <source>Draw:</source>
        <translation>Draw:</translation>
    </message>
    <message>
        <source>Loss:</source>
        <translation>Loss:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Close window (Enter)</source>
        <translation>Close window (Enter)</translation>
    </message>
</context>
<context>
    <name>TFormLast</name>
    <message>
        <source>Attention!</source>
        <translation>Attention!</translation>
    </message>
    <message>
        <source>The current move is not the last one.</source>
        <translation>The current move is not the last one.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Delete subsequent moves</source>
        <translation>Delete subsequent moves</translation>
    </message>
    <message>
        <source>Go to the last move</source>
        <translation>Go to the last move</translation>
    </message>
</context>
<context>
    <name>TFormLocal</name>
    <message>
        <source>Moves</source>
        <translation>Moves</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Close window</source>
        <translation>Close window</translation>
    </message>
    <message>
        <source>Prior</source>
        <translation>Prior</translation>
    </message>
    <message>
        <source>Prior move</source>
        <translation>Prior move</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>Next move</source>
        <translation>Next move</translation>
    </message>
    <message>
        <source>Notation</source>
        <translation>Notation</translation>
    </message>
    <message>
        <source>Show notation</source>
        <translation>Show notation</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Help file</source>
        <translation>Help file</translation>
    </message>
</context>
<context>
    <name>TFormMessage</name>
    <message>
        <source>Messages</source>
        <translation>Messages</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Close this window</source>
        <translation>Close this window</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Update the data</source>
        <translation>Update the data</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Help file</source>
        <translation>Help file</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Title</translation>
    </message>
</context>
<context>
    <name>TFormMoves</name>
    <message>
        <source>Moves</source>
        <translation>Moves</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Close window</source>
        <translation>Close window</translation>
    </message>
    <message>
        <source>Notation</source>
        <translation>Notation</translation>
    </message>
    <message>
        <source>Show notation</source>
        <translation>Show notation</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Help file</source>
        <translation>Help file</translation>
    </message>
    <message>
        <source>White</source>
        <translation>White</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Red</translation>
    </message>
</context>
<context>
    <name>TFormNew</name>
    <message>
        <source>New</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Players</source>
        <translation>Players</translation>
    </message>
    <message>
        <source>White</source>
        <translation>White</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Choose own set color for the first move</source>
        <translation>Choose own set color for the first move</translation>
    </message>
    <message>
        <source>Show the remaining moves of opponents Vexars</source>
        <translation>Show the remaining moves of opponents Vexars</translation>
    </message>
    <message>
        <source>Move to frozen cells</source>
        <translation>Move to frozen cells</translation>
    </message>
    <message>
        <source>Light against Dark</source>
        <translation>Light against Dark</translation>
    </message>
    <message>
        <source>Vexar&apos;s moves:</source>
        <translation>Vexar&apos;s moves:</translation>
    </message>
    <message>
        <source>Title:</source>
        <translation>Title:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Save and close (Enter)</source>
        <translation>Save and close (Enter)</translation>
    </message>
</context>
<context>
    <name>TFormNotation</name>
    <message>
        <source>Notation</source>
        <translation>Notation</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Close window (Enter)</source>
        <translation>Close window (Enter)</translation>
    </message>
    <message>
        <source>Vexar white</source>
        <translation>Vexar white</translation>
    </message>
    <message>
        <source>King white</source>
        <translation>King white</translation>
    </message>
    <message>
        <source>Queen white</source>
        <translation>Queen white</translation>
    </message>
    <message>
        <source>Rook white</source>
        <translation>Rook white</translation>
    </message>
    <message>
        <source>Bishop white</source>
        <translation>Bishop white</translation>
    </message>
    <message>
        <source>Knight white</source>
        <translation>Knight white</translation>
    </message>
    <message>
        <source>Pawn white</source>
        <translation>Pawn white</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>Capture</translation>
    </message>
    <message>
        <source>Left Castling</source>
        <translation>Left Castling</translation>
    </message>
    <message>
        <source>Right Castling</source>
        <translation>Right Castling</translation>
    </message>
    <message>
        <source>No player</source>
        <translation>No player</translation>
    </message>
</context>
<context>
    <name>TFormPieces</name>
    <message>
        <source>Pieces</source>
        <translation>Pieces</translation>
    </message>
    <message>
        <source>Vexar</source>
        <translation>Vexar</translation>
    </message>
    <message>
        <source>King</source>
        <translation>King</translation>
    </message>
    <message>
        <source>Queen</source>
        <translation>Queen</translation>
    </message>
    <message>
        <source>Rook</source>
        <translation>Rook</translation>
    </message>
    <message>
        <source>Bishop</source>
        <translation>Bishop</translation>
    </message>
    <message>
        <source>Knight</source>
        <translation>Knight</translation>
    </message>
    <message>
        <source>Pawn</source>
        <translation>Pawn</translation>
    </message>
    <message>
        <source>Russian</source>
        <translation>Russian</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>Delete record?</source>
        <translation>Delete record?</translation>
    </message>
    <message>
        <source>Themes</source>
        <translation>Themes</translation>
    </message>
</context>
<context>
    <name>TFormPlace</name>
    <message>
        <source>Join</source>
        <translation>Join</translation>
    </message>
    <message>
        <source>Place</source>
        <translation>Place</translation>
    </message>
    <message>
        <source>White</source>
        <translation>White</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Save and close (Enter)</source>
        <translation>Save and close (Enter)</translation>
    </message>
</context>
<context>
    <name>TFormQuorvalint</name>
    <message>
        <source>Demo</source>
        <translation>Demo</translation>
    </message>
    <message>
        <source>Game demonstration</source>
        <translation>Game demonstration</translation>
    </message>
    <message>
        <source>Registry</source>
        <translation>Registry</translation>
    </message>
    <message>
        <source>Player registration</source>
        <translation>Player registration</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>Email:</source>
        <translation>Email:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>Show password</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Help file</source>
        <translation>Help file</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Login (Enter)</source>
        <translation>Login (Enter)</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Exit the program</source>
        <translation>Exit the program</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Login</translation>
    </message>
    <message>
        <source>Program mode</source>
        <translation>Program mode</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Program settings</source>
        <translation>Program settings</translation>
    </message>
    <message>
        <source>Themes</source>
        <translation>Themes</translation>
    </message>
    <message>
        <source>Cognitive info</source>
        <translation>Cognitive info</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>User information</source>
        <translation>User information</translation>
    </message>
    <message>
        <source>Rating</source>
        <translation>Rating</translation>
    </message>
    <message>
        <source>Players rating</source>
        <translation>Players rating</translation>
    </message>
    <message>
        <source>Messages</source>
        <translation>Messages</translation>
    </message>
    <message>
        <source>Game messages</source>
        <translation>Game messages</translation>
    </message>
    <message>
        <source>Resign</source>
        <translation>Resign</translation>
    </message>
    <message>
        <source>Resing</source>
        <translation>Resing</translation>
    </message>
    <message>
        <source>Draw</source>
        <translation>Draw</translation>
    </message>
    <message>
        <source>Offer a draw</source>
        <translation>Offer a draw</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Save game to local</source>
        <translation>Save game to local</translation>
    </message>
    <message>
        <source>Repeat</source>
        <translation>Repeat</translation>
    </message>
    <message>
        <source>Create the same game</source>
        <translation>Create the same game</translation>
    </message>
    <message>
        <source>Moves</source>
        <translation>Moves</translation>
    </message>
    <message>
        <source>Games</source>
        <translation>Games</translation>
    </message>
    <message>
        <source>List of games</source>
        <translation>List of games</translation>
    </message>
    <message>
        <source>New</source>
        <translation>New</translation>
    </message>
    <message>
        <source>New game</source>
        <translation>New game</translation>
    </message>
    <message>
        <source>Tooltip</source>
        <translation>Tooltip</translation>
    </message>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Program information</source>
        <translation>Program information</translation>
    </message>
    <message>
        <source>The settings could not be saved to %1.</source>
        <translation>The settings could not be saved to %1.</translation>
    </message>
    <message>
        <source>Pieces</source>
        <translation>Pieces</translation>
    </message>
    <message>
        <source>Hints</source>
        <translation>Hints</translation>
    </message>
    <message>
        <source>Admin: admin@quorvalint.example</source>
        <translation>Admin: admin@quorvalint.example</translation>
    </message>
    <message>
        <source>The password cannot be kept on this system: no keyring answers. &quot;Save password&quot; has been turned off; the password is asked for at each start.</source>
        <translation>The password cannot be kept on this system: no keyring answers. &quot;Save password&quot; has been turned off; the password is asked for at each start.</translation>
    </message>
</context>
<context>
    <name>TFormRating</name>
    <message>
        <source>Rating</source>
        <translation>Rating</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Close this window</source>
        <translation>Close this window</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Update the data</source>
        <translation>Update the data</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Help file</source>
        <translation>Help file</translation>
    </message>
    <message>
        <source>Gamer</source>
        <translation>Gamer</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>Rate</translation>
    </message>
    <message>
        <source>Win</source>
        <translation>Win</translation>
    </message>
    <message>
        <source>Draw</source>
        <translation>Draw</translation>
    </message>
    <message>
        <source>Loss</source>
        <translation>Loss</translation>
    </message>
</context>
<context>
    <name>TFormRegistry</name>
    <message>
        <source>Registry</source>
        <translation>Registry</translation>
    </message>
    <message>
        <source>Login:*</source>
        <translation>Login:*</translation>
    </message>
    <message>
        <source>Country:</source>
        <translation>Country:</translation>
    </message>
    <message>
        <source>Email:*</source>
        <translation>Email:*</translation>
    </message>
    <message>
        <source>Password:*</source>
        <translation>Password:*</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>Show password</translation>
    </message>
    <message>
        <source>Enter captcha characters:</source>
        <translation>Enter captcha characters:</translation>
    </message>
    <message>
        <source>*- 5 characters minimum</source>
        <translation>*- 5 characters minimum</translation>
    </message>
    <message>
        <source>Save and close (Enter)</source>
        <translation>Save and close (Enter)</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>The country list could not be read.</source>
        <translation>The country list could not be read.</translation>
    </message>
</context>
<context>
    <name>TFormSettings</name>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Color of the current piece</source>
        <translation>Color of the current piece</translation>
    </message>
    <message>
        <source>Select piece</source>
        <translation>Select piece</translation>
    </message>
    <message>
        <source>Color of possible moves</source>
        <translation>Color of possible moves</translation>
    </message>
    <message>
        <source>Piece moved</source>
        <translation>Piece moved</translation>
    </message>
    <message>
        <source>Board color</source>
        <translation>Board color</translation>
    </message>
    <message>
        <source>Board background</source>
        <translation>Board background</translation>
    </message>
    <message>
        <source>Show move</source>
        <translation>Show move</translation>
    </message>
    <message>
        <source>Show possible moves</source>
        <translation>Show possible moves</translation>
    </message>
    <message>
        <source>Show preview</source>
        <translation>Show preview</translation>
    </message>
    <message>
        <source>Show possible moves of opponents</source>
        <translation>Show possible moves of opponents</translation>
    </message>
    <message>
        <source>Show freeze cell</source>
        <translation>Show freeze cell</translation>
    </message>
    <message>
        <source>Show mark</source>
        <translation>Show mark</translation>
    </message>
    <message>
        <source>Show hint</source>
        <translation>Show hint</translation>
    </message>
    <message>
        <source>Show tips</source>
        <translation>Show tips</translation>
    </message>
    <message>
        <source>Save password</source>
        <translation>Save password</translation>
    </message>
    <message>
        <source>Save password in to settings</source>
        <translation>Save password in to settings</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Sound</translation>
    </message>
    <message>
        <source>Enable sounds</source>
        <translation>Enable sounds</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>English language</source>
        <translation>English language</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Close window (Enter)</source>
        <translation>Close window (Enter)</translation>
    </message>
</context>
<context>
    <name>TFormTheme</name>
    <message>
        <source>Themes</source>
        <translation>Themes</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Save and close (Enter)</source>
        <translation>Save and close (Enter)</translation>
    </message>
</context>
<context>
    <name>TFormThemes</name>
    <message>
        <source>Themes</source>
        <translation>Themes</translation>
    </message>
    <message>
        <source>When deleting a theme, piece and hint are also deleted!</source>
        <translation>When deleting a theme, piece and hint are also deleted!</translation>
    </message>
    <message>
        <source>Delete record?</source>
        <translation>Delete record?</translation>
    </message>
    <message>
        <source>Russian</source>
        <translation>Russian</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
</context>
<context>
    <name>TFormTooltip</name>
    <message>
        <source>Tolltip</source>
        <translation>Tolltip</translation>
    </message>
    <message>
        <source>This Game is being in 9x9x9 space. You have to touch It in pseudo reality of 3D.</source>
        <translation>This Game is being in 9x9x9 space. You have to touch It in pseudo reality of 3D.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Close window (Enter)</source>
        <translation>Close window (Enter)</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Open help file</source>
        <translation>Open help file</translation>
    </message>
    <message>
        <source>- the moves of the pieces are possible both in vertically and horizontally directions of the cubic game space;</source>
        <translation>- the moves of the pieces are possible both in vertically and horizontally directions of the cubic game space;</translation>
    </message>
    <message>
        <source>- Vexars freeze opponents&apos; pieces and able to move into their zones only;</source>
        <translation>- Vexars freeze opponents&apos; pieces and able to move into their zones only;</translation>
    </message>
    <message>
        <source>- the number of Vexar’s moves may be from 5 to 9;</source>
        <translation>- the number of Vexar’s moves may be from 5 to 9;</translation>
    </message>
    <message>
        <source>- the piece that captured the Vexar leaves the game;</source>
        <translation>- the piece that captured the Vexar leaves the game;</translation>
    </message>
    <message>
        <source>- the game can be played in two by two mode.</source>
        <translation>- the game can be played in two by two mode.</translation>
    </message>
</context>
<context>
    <name>TFormTransform</name>
    <message>
        <source>Transform</source>
        <translation>Transform</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Save and close (Enter)</source>
        <translation>Save and close (Enter)</translation>
    </message>
</context>
<context>
    <name>TMessageBox</name>
    <message>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TNavigator</name>
    <message>
        <source>Insert record</source>
        <translation>Insert record</translation>
    </message>
    <message>
        <source>Delete record</source>
        <translation>Delete record</translation>
    </message>
    <message>
        <source>Post edit</source>
        <translation>Post edit</translation>
    </message>
    <message>
        <source>Refresh data</source>
        <translation>Refresh data</translation>
    </message>
</context>
<context>
    <name>unittype</name>
    <message>
        <source>Invite</source>
        <translation>Invite</translation>
    </message>
    <message>
        <source>White move</source>
        <translation>White move</translation>
    </message>
    <message>
        <source>Black move</source>
        <translation>Black move</translation>
    </message>
    <message>
        <source>Yellow move</source>
        <translation>Yellow move</translation>
    </message>
    <message>
        <source>Red move</source>
        <translation>Red move</translation>
    </message>
    <message>
        <source>Game finish</source>
        <translation>Game finish</translation>
    </message>
    <message>
        <source>White player</source>
        <translation>White player</translation>
    </message>
    <message>
        <source>Black player</source>
        <translation>Black player</translation>
    </message>
    <message>
        <source>Yellow player</source>
        <translation>Yellow player</translation>
    </message>
    <message>
        <source>Red player</source>
        <translation>Red player</translation>
    </message>
    <message>
        <source>Mate</source>
        <translation>Mate</translation>
    </message>
    <message>
        <source>Pate</source>
        <translation>Pate</translation>
    </message>
    <message>
        <source>Resign</source>
        <translation>Resign</translation>
    </message>
    <message>
        <source>Win</source>
        <translation>Win</translation>
    </message>
    <message>
        <source>Loss</source>
        <translation>Loss</translation>
    </message>
    <message>
        <source>Draw</source>
        <translation>Draw</translation>
    </message>
    <message>
        <source>Draw?</source>
        <translation>Draw?</translation>
    </message>
    <message>
        <source>Shah!</source>
        <translation>Shah!</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>Quorvalint</source>
        <translation>Quorvalint</translation>
    </message>
    <message>
        <source>RESING</source>
        <translation>RESING</translation>
    </message>
    <message>
        <source>SERVER</source>
        <translation>SERVER</translation>
    </message>
    <message>
        <source>START</source>
        <translation>START</translation>
    </message>
    <message>
        <source>MATE</source>
        <translation>MATE</translation>
    </message>
    <message>
        <source>STALE</source>
        <translation>STALE</translation>
    </message>
    <message>
        <source>Tiile: </source>
        <translation>Tiile: </translation>
    </message>
    <message>
        <source>Parameter: </source>
        <translation>Parameter: </translation>
    </message>
    <message>
        <source>Login: It&apos;s My play!</source>
        <translation>Login: It&apos;s My play!</translation>
    </message>
    <message>
        <source>Mode: Demo</source>
        <translation>Mode: Demo</translation>
    </message>
    <message>
        <source>Mode: Local</source>
        <translation>Mode: Local</translation>
    </message>
    <message>
        <source>Attention!</source>
        <translation>Attention!</translation>
    </message>
    <message>
        <source>Error!</source>
        <translation>Error!</translation>
    </message>
    <message>
        <source>Theme: </source>
        <translation>Theme: </translation>
    </message>
    <message>
        <source>Login: </source>
        <translation>Login: </translation>
    </message>
    <message>
        <source>Mode: Server</source>
        <translation>Mode: Server</translation>
    </message>
    <message>
        <source>Queen</source>
        <translation>Queen</translation>
    </message>
    <message>
        <source>Rook</source>
        <translation>Rook</translation>
    </message>
    <message>
        <source>Bishop</source>
        <translation>Bishop</translation>
    </message>
    <message>
        <source>Knight</source>
        <translation>Knight</translation>
    </message>
    <message>
        <source>Pawn</source>
        <translation>Pawn</translation>
    </message>
    <message>
        <source>The request failed.</source>
        <translation>The request failed.</translation>
    </message>
    <message>
        <source>The server&apos;s reply is too large.</source>
        <translation>The server&apos;s reply is too large.</translation>
    </message>
    <message>
        <source>Account not found. Check your email and/or password.</source>
        <translation>Account not found. Check your email and/or password.</translation>
    </message>
    <message>
        <source>A player with this Email is already registered.</source>
        <translation>A player with this Email is already registered.</translation>
    </message>
    <message>
        <source>The player is blocked, contact your administrator.</source>
        <translation>The player is blocked, contact your administrator.</translation>
    </message>
    <message>
        <source>The set is taken.</source>
        <translation>The set is taken.</translation>
    </message>
    <message>
        <source>Request execution error.</source>
        <translation>Request execution error.</translation>
    </message>
    <message>
        <source>Error loading messages.</source>
        <translation>Error loading messages.</translation>
    </message>
    <message>
        <source>Error creating captcha.</source>
        <translation>Error creating captcha.</translation>
    </message>
    <message>
        <source>Please select a piece.</source>
        <translation>Please select a piece.</translation>
    </message>
    <message>
        <source>Wrong captcha. Try again.</source>
        <translation>Wrong captcha. Try again.</translation>
    </message>
    <message>
        <source>Replay created, open your playlist.</source>
        <translation>Replay created, open your playlist.</translation>
    </message>
    <message>
        <source>Пожалуйста, перезагрузите программу.</source>
        <translation>Пожалуйста, перезагрузите программу.</translation>
    </message>
    <message>
        <source>Game demonstration</source>
        <translation>Game demonstration</translation>
    </message>
    <message>
        <source>Error saving move! Trying again?</source>
        <translation>Error saving move! Trying again?</translation>
    </message>
    <message>
        <source>Start game?</source>
        <translation>Start game?</translation>
    </message>
    <message>
        <source>Registration successfully made.</source>
        <translation>Registration successfully made.</translation>
    </message>
    <message>
        <source>Would you like to resign?</source>
        <translation>Would you like to resign?</translation>
    </message>
    <message>
        <source>Would you like the draw?</source>
        <translation>Would you like the draw?</translation>
    </message>
    <message>
        <source>Create a new game or join to any created.</source>
        <translation>Create a new game or join to any created.</translation>
    </message>
    <message>
        <source>Create a new game.</source>
        <translation>Create a new game.</translation>
    </message>
    <message>
        <source>Wait your move.</source>
        <translation>Wait your move.</translation>
    </message>
    <message>
        <source>The game was successfully saved locally.</source>
        <translation>The game was successfully saved locally.</translation>
    </message>
    <message>
        <source>Pleace view new messages. (Server-&gt;Messages)</source>
        <translation>Pleace view new messages. (Server-&gt;Messages)</translation>
    </message>
    <message>
        <source>Error open CHM-file.</source>
        <translation>Error open CHM-file.</translation>
    </message>
    <message>
        <source>Database file not found.</source>
        <translation>Database file not found.</translation>
    </message>
</context>
<context>
    <name>TInputChecks</name>
    <message>
        <source>Email: the address needs an &quot;@&quot; with text before and after it, no blanks and at most %1 characters.</source>
        <translation>Email: the address needs an &quot;@&quot; with text before and after it, no blanks and at most %1 characters.</translation>
    </message>
    <message>
        <source>Password: it must not be empty and may take at most %1 bytes.</source>
        <translation>Password: it must not be empty and may take at most %1 bytes.</translation>
    </message>
    <message>
        <source>Login: it needs more than blanks and may have at most %1 characters.</source>
        <translation>Login: it needs more than blanks and may have at most %1 characters.</translation>
    </message>
    <message>
        <source>Title: it must not be empty and may have at most %1 characters.</source>
        <translation>Title: it must not be empty and may have at most %1 characters.</translation>
    </message>
</context>
</TS>
