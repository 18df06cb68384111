<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>TDataModuleDM</name>
    <message>
        <source>The server refused the connection or cannot be reached.</source>
        <translation>Сервер отказал в соединении или недоступен.</translation>
    </message>
    <message>
        <source>The server did not answer in time.</source>
        <translation>Сервер не ответил вовремя.</translation>
    </message>
    <message>
        <source>The server&apos;s name was not found.</source>
        <translation>Имя сервера не найдено.</translation>
    </message>
    <message>
        <source>The server&apos;s certificate could not be verified.</source>
        <translation>Не удалось проверить сертификат сервера.</translation>
    </message>
    <message>
        <source>No secure connection to the server could be made.</source>
        <translation>Не удалось установить защищённое соединение с сервером.</translation>
    </message>
    <message>
        <source>The server answered with an error.</source>
        <translation>Сервер ответил ошибкой.</translation>
    </message>
    <message>
        <source>The connection to the server broke off.</source>
        <translation>Соединение с сервером прервалось.</translation>
    </message>
    <message>
        <source>The request did not reach the server.</source>
        <translation>Запрос не дошёл до сервера.</translation>
    </message>
</context>
<context>
    <name>TFormAbout</name>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>© 2026 The Quorvalint team. All rights reserved.</source>
        <translation>© 2026 Команда Quorvalint. Все права защищены.</translation>
    </message>
    <message>
        <source>Game idea, rules and programming: the Quorvalint team</source>
        <translation>Идея, правила и программа: команда Quorvalint</translation>
    </message>
    <message>
        <source>Command icons: Adwaita icon theme (CC-BY-SA 3.0)</source>
        <translation>Значки команд: тема значков Adwaita (CC-BY-SA 3.0)</translation>
    </message>
    <message>
        <source>FreeWare program</source>
        <translation>Бесплатная программа</translation>
    </message>
    <message>
        <source>Administrators: admin@quorvalint.example</source>
        <translation>Администраторы: admin@quorvalint.example</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Close window (Enter)</source>
        <translation>Закрыть окно (Enter)</translation>
    </message>
</context>
<context>
    <name>TFormGames</name>
    <message>
        <source>Games</source>
        <translation>Партии</translation>
    </message>
    <message>
        <source>View (limit 100):</source>
        <translation>Вид (не более 100):</translation>
    </message>
    <message>
        <source>My participation</source>
        <translation>С моим участием</translation>
    </message>
    <message>
        <source>Own games</source>
        <translation>Созданные мной</translation>
    </message>
    <message>
        <source>Suggestions to play</source>
        <translation>Приглашения к игре</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Дата</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Состояние</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>Параметры</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Белые</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Чёрные</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Жёлтые</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Красные</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Close this window</source>
        <translation>Закрыть это окно</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Создать</translation>
    </message>
    <message>
        <source>Create game</source>
        <translation>Создать партию</translation>
    </message>
    <message>
        <source>Join</source>
        <translation>Присоединиться</translation>
    </message>
    <message>
        <source>Join the game</source>
        <translation>Присоединиться к партии</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Играть</translation>
    </message>
    <message>
        <source>Start game (double-click to list)</source>
        <translation>Играть партию (двойной щелчок в списке)</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>Game list update</source>
        <translation>Обновить список партий</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>Help file</source>
        <translation>Файл справки</translation>
    </message>
    <message>
        <source>This game is no longer on the server.</source>
        <translation>Этой партии больше нет на сервере.</translation>
    </message>
</context>
<context>
    <name>TFormHints</name>
    <message>
        <source>Hints</source>
        <translation>Подсказки</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Проверить</translation>
    </message>
    <message>
        <source>Russian</source>
        <translation>Русский</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Английский</translation>
    </message>
    <message>
        <source>Themes</source>
        <translation>Темы</translation>
    </message>
</context>
<context>
    <name>TFormInfo</name>
    <message>
        <source>Info</source>
        <translation>Инфо</translation>
    </message>
    <message>
        <source>Login:</source>
        <translation>Логин:</translation>
    </message>
    <message>
        <source>Country:</source>
        <translation>Страна:</translation>
    </message>
    <message>
        <source>Registered:</source>
        <translation>Зарегистрирован:</translation>
    </message>
    <message>
        <source>Email:</source>
        <translation>Эл. почта:</translation>
    </message>
    <message>
        <source>Win:</source>
        <translation>Победы:</translation>
    </message>
    <message>
        <source>Draw:</source>
        <translation>Ничьи:</translation>
    </message>
    <message>
        <source>Loss:</source>
        <translation>Поражения:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Close window (Enter)</source>
        <translation>Закрыть окно (Enter)</translation>
    </message>
</context>
<context>
    <name>TFormLast</name>
    <message>
        <source>Attention!</source>
        <translation>Внимание!</translation>
    </message>
    <message>
        <source>The current move is not the last one.</source>
        <translation>Текущий ход не последний.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Delete subsequent moves</source>
        <translation>Удалить следующие ходы</translation>
    </message>
    <message>
        <source>Go to the last move</source>
        <translation>К последнему ходу</translation>
    </message>
</context>
<context>
    <name>TFormLocal</name>
    <message>
        <source>Moves</source>
        <translation>Ходы</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Ход</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Close window</source>
        <translation>Закрыть окно</translation>
    </message>
    <message>
        <source>Prior</source>
        <translation>Назад</translation>
    </message>
    <message>
        <source>Prior move</source>
        <translation>Предыдущий ход</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Вперёд</translation>
    </message>
    <message>
        <source>Next move</source>
        <translation>Следующий ход</translation>
    </message>
    <message>
        <source>Notation</source>
        <translation>Нотация</translation>
    </message>
    <message>
        <source>Show notation</source>
        <translation>Показать нотацию</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>Help file</source>
        <translation>Файл справки</translation>
    </message>
</context>
<context>
    <name>TFormMessage</name>
    <message>
        <source>Messages</source>
        <translation>Сообщения</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Close this window</source>
        <translation>Закрыть это окно</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>Update the data</source>
        <translation>Обновить данные</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>Help file</source>
        <translation>Файл справки</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Дата</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Заголовок</translation>
    </message>
</context>
<context>
    <name>TFormMoves</name>
    <message>
        <source>Moves</source>
        <translation>Ходы</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Close window</source>
        <translation>Закрыть окно</translation>
    </message>
    <message>
        <source>Notation</source>
        <translation>Нотация</translation>
    </message>
    <message>
        <source>Show notation</source>
        <translation>Показать нотацию</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>Help file</source>
        <translation>Файл справки</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Белые</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Чёрные</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Жёлтые</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Красные</translation>
    </message>
</context>
<context>
    <name>TFormNew</name>
    <message>
        <source>New</source>
        <translation>Новая партия</translation>
    </message>
    <message>
        <source>Players</source>
        <translation>Игроки</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Белые</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Чёрные</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Жёлтые</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Красные</translation>
    </message>
    <message>
        <source>Choose own set color for the first move</source>
        <translation>Цвет набора, который ходит первым</translation>
    </message>
    <message>
        <source>Show the remaining moves of opponents Vexars</source>
        <translation>Показывать оставшиеся ходы вексаров соперников</translation>
    </message>
    <message>
        <source>Move to frozen cells</source>
        <translation>Ходы на замороженные поля</translation>
    </message>
    <message>
        <source>Light against Dark</source>
        <translation>Светлые против тёмных</translation>
    </message>
    <message>
        <source>Vexar&apos;s moves:</source>
        <translation>Ходов вексара:</translation>
    </message>
    <message>
        <source>Title:</source>
        <translation>Название:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Save and close (Enter)</source>
        <translation>Сохранить и закрыть (Enter)</translation>
    </message>
</context>
<context>
    <name>TFormNotation</name>
    <message>
        <source>Notation</source>
        <translation>Нотация</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Close window (Enter)</source>
        <translation>Закрыть окно (Enter)</translation>
    </message>
    <message>
        <source>Vexar white</source>
        <translation>Вексар белых</translation>
    </message>
    <message>
        <source>King white</source>
        <translation>Король белых</translation>
    </message>
    <message>
        <source>Queen white</source>
        <translation>Ферзь белых</translation>
    </message>
    <message>
        <source>Rook white</source>
        <translation>Ладья белых</translation>
    </message>
    <message>
        <source>Bishop white</source>
        <translation>Слон белых</translation>
    </message>
    <message>
        <source>Knight white</source>
        <translation>Конь белых</translation>
    </message>
    <message>
        <source>Pawn white</source>
        <translation>Пешка белых</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>Взятие</translation>
    </message>
    <message>
        <source>Left Castling</source>
        <translation>Длинная рокировка</translation>
    </message>
    <message>
        <source>Right Castling</source>
        <translation>Короткая рокировка</translation>
    </message>
    <message>
        <source>No player</source>
        <translation>Нет игрока</translation>
    </message>
</context>
<context>
    <name>TFormPieces</name>
    <message>
        <source>Pieces</source>
        <translation>Фигуры</translation>
    </message>
    <message>
        <source>Vexar</source>
        <translation>Вексар</translation>
    </message>
    <message>
        <source>King</source>
        <translation>Король</translation>
    </message>
    <message>
        <source>Queen</source>
        <translation>Ферзь</translation>
    </message>
    <message>
        <source>Rook</source>
        <translation>Ладья</translation>
    </message>
    <message>
        <source>Bishop</source>
        <translation>Слон</translation>
    </message>
    <message>
        <source>Knight</source>
        <translation>Конь</translation>
    </message>
    <message>
        <source>Pawn</source>
        <translation>Пешка</translation>
    </message>
    <message>
        <source>Russian</source>
        <translation>Русский</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Английский</translation>
    </message>
    <message>
        <source>Delete record?</source>
        <translation>Удалить запись?</translation>
    </message>
    <message>
        <source>Themes</source>
        <translation>Темы</translation>
    </message>
</context>
<context>
    <name>TFormPlace</name>
    <message>
        <source>Join</source>
        <translation>Присоединиться</translation>
    </message>
    <message>
        <source>Place</source>
        <translation>Место</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Белые</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Чёрные</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Жёлтые</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Красные</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Save and close (Enter)</source>
        <translation>Сохранить и закрыть (Enter)</translation>
    </message>
</context>
<context>
    <name>TFormQuorvalint</name>
    <message>
        <source>Demo</source>
        <translation>Демо</translation>
    </message>
    <message>
        <source>Game demonstration</source>
        <translation>Демонстрация игры</translation>
    </message>
    <message>
        <source>Registry</source>
        <translation>Регистрация</translation>
    </message>
    <message>
        <source>Player registration</source>
        <translation>Регистрация игрока</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Режим</translation>
    </message>
    <message>
        <source>Email:</source>
        <translation>Эл. почта:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Пароль:</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>Показать пароль</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>Help file</source>
        <translation>Файл справки</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Login (Enter)</source>
        <translation>Войти (Enter)</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Exit the program</source>
        <translation>Выйти из программы</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Вход</translation>
    </message>
    <message>
        <source>Program mode</source>
        <translation>Режим программы</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Program settings</source>
        <translation>Настройки программы</translation>
    </message>
    <message>
        <source>Themes</source>
        <translation>Темы</translation>
    </message>
    <message>
        <source>Cognitive info</source>
        <translation>Познавательные сведения</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Инфо</translation>
    </message>
    <message>
        <source>User information</source>
        <translation>Сведения об игроке</translation>
    </message>
    <message>
        <source>Rating</source>
        <translation>Рейтинг</translation>
    </message>
    <message>
        <source>Players rating</source>
        <translation>Рейтинг игроков</translation>
    </message>
    <message>
        <source>Messages</source>
        <translation>Сообщения</translation>
    </message>
    <message>
        <source>Game messages</source>
        <translation>Игровые сообщения</translation>
    </message>
    <message>
        <source>Resign</source>
        <translation>Сдаться</translation>
    </message>
    <message>
        <source>Resing</source>
        <translation>Сдаться</translation>
    </message>
    <message>
        <source>Draw</source>
        <translation>Ничья</translation>
    </message>
    <message>
        <source>Offer a draw</source>
        <translation>Предложить ничью</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Save game to local</source>
        <translation>Сохранить партию локально</translation>
    </message>
    <message>
        <source>Repeat</source>
        <translation>Повтор</translation>
    </message>
    <message>
        <source>Create the same game</source>
        <translation>Создать такую же партию</translation>
    </message>
    <message>
        <source>Moves</source>
        <translation>Ходы</translation>
    </message>
    <message>
        <source>Games</source>
        <translation>Партии</translation>
    </message>
    <message>
        <source>List of games</source>
        <translation>Список партий</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Новая</translation>
    </message>
    <message>
        <source>New game</source>
        <translation>Новая партия</translation>
    </message>
    <message>
        <source>Tooltip</source>
        <translation>Правила</translation>
    </message>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Program information</source>
        <translation>Сведения о программе</translation>
    </message>
    <message>
        <source>The settings could not be saved to %1.</source>
        <translation>Не удалось сохранить настройки в %1.</translation>
    </message>
    <message>
        <source>Pieces</source>
        <translation>Фигуры</translation>
    </message>
    <message>
        <source>Hints</source>
        <translation>Подсказки</translation>
    </message>
    <message>
        <source>Admin: admin@quorvalint.example</source>
        <translation>Администратор: admin@quorvalint.example</translation>
    </message>
    <message>
        <source>The password cannot be kept on this system: no keyring answers. &quot;Save password&quot; has been turned off; the password is asked for at each start.</source>
        <translation>Пароль нельзя сохранить в этой системе: хранилище паролей не отвечает. «Сохранять пароль» выключено; пароль будет запрошен при каждом запуске.</translation>
    </message>
</context>
<context>
    <name>TFormRating</name>
    <message>
        <source>Rating</source>
        <translation>Рейтинг</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Close this window</source>
        <translation>Закрыть это окно</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>Update the data</source>
        <translation>Обновить данные</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>Help file</source>
        <translation>Файл справки</translation>
    </message>
    <message>
        <source>Gamer</source>
        <translation>Игрок</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>Место</translation>
    </message>
    <message>
        <source>Win</source>
        <translation>Победы</translation>
    </message>
    <message>
        <source>Draw</source>
        <translation>Ничьи</translation>
    </message>
    <message>
        <source>Loss</source>
        <translation>Поражения</translation>
    </message>
</context>
<context>
    <name>TFormRegistry</name>
    <message>
        <source>Registry</source>
        <translation>Регистрация</translation>
    </message>
    <message>
        <source>Login:*</source>
        <translation>Логин:*</translation>
    </message>
    <message>
        <source>Country:</source>
        <translation>Страна:</translation>
    </message>
    <message>
        <source>Email:*</source>
        <translation>Эл. почта:*</translation>
    </message>
    <message>
        <source>Password:*</source>
        <translation>Пароль:*</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>Показать пароль</translation>
    </message>
    <message>
        <source>Enter captcha characters:</source>
        <translation>Введите символы с картинки:</translation>
    </message>
    <message>
        <source>*- 5 characters minimum</source>
        <translation>* — не менее 5 символов</translation>
    </message>
    <message>
        <source>Save and close (Enter)</source>
        <translation>Сохранить и закрыть (Enter)</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>The country list could not be read.</source>
        <translation>Не удалось прочитать список стран.</translation>
    </message>
</context>
<context>
    <name>TFormSettings</name>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Color of the current piece</source>
        <translation>Цвет выбранной фигуры</translation>
    </message>
    <message>
        <source>Select piece</source>
        <translation>Выбранная фигура</translation>
    </message>
    <message>
        <source>Color of possible moves</source>
        <translation>Цвет возможных ходов</translation>
    </message>
    <message>
        <source>Piece moved</source>
        <translation>Возможный ход</translation>
    </message>
    <message>
        <source>Board color</source>
        <translation>Цвет доски</translation>
    </message>
    <message>
        <source>Board background</source>
        <translation>Фон доски</translation>
    </message>
    <message>
        <source>Show move</source>
        <translation>Показывать ходы</translation>
    </message>
    <message>
        <source>Show possible moves</source>
        <translation>Показывать возможные ходы</translation>
    </message>
    <message>
        <source>Show preview</source>
        <translation>Предпросмотр</translation>
    </message>
    <message>
        <source>Show possible moves of opponents</source>
        <translation>Показывать возможные ходы соперников</translation>
    </message>
    <message>
        <source>Show freeze cell</source>
        <translation>Показывать замороженные поля</translation>
    </message>
    <message>
        <source>Show mark</source>
        <translation>Показывать координаты</translation>
    </message>
    <message>
        <source>Show hint</source>
        <translation>Показывать подсказки</translation>
    </message>
    <message>
        <source>Show tips</source>
        <translation>Показывать подсказки к полям и фигурам</translation>
    </message>
    <message>
        <source>Save password</source>
        <translation>Сохранять пароль</translation>
    </message>
    <message>
        <source>Save password in to settings</source>
        <translation>Сохранять пароль в настройках</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Звук</translation>
    </message>
    <message>
        <source>Enable sounds</source>
        <translation>Включить звуки</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English (английский)</translation>
    </message>
    <message>
        <source>English language</source>
        <translation>Английский язык интерфейса</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Close window (Enter)</source>
        <translation>Закрыть окно (Enter)</translation>
    </message>
</context>
<context>
    <name>TFormTheme</name>
    <message>
        <source>Themes</source>
        <translation>Темы</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Save and close (Enter)</source>
        <translation>Сохранить и закрыть (Enter)</translation>
    </message>
</context>
<context>
    <name>TFormThemes</name>
    <message>
        <source>Themes</source>
        <translation>Темы</translation>
    </message>
    <message>
        <source>When deleting a theme, piece and hint are also deleted!</source>
        <translation>При удалении темы удаляются и её тексты фигур и подсказки!</translation>
    </message>
    <message>
        <source>Delete record?</source>
        <translation>Удалить запись?</translation>
    </message>
    <message>
        <source>Russian</source>
        <translation>Русский</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Английский</translation>
    </message>
</context>
<context>
    <name>TFormTooltip</name>
    <message>
        <source>Tolltip</source>
        <translation>Правила</translation>
    </message>
    <message>
        <source>This Game is being in 9x9x9 space. You have to touch It in pseudo reality of 3D.</source>
        <translation>Эта игра идёт в пространстве 9x9x9. Почувствуйте её в псевдореальности 3D.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Close window (Enter)</source>
        <translation>Закрыть окно (Enter)</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>Open help file</source>
        <translation>Открыть справку</translation>
    </message>
    <message>
        <source>- the moves of the pieces are possible both in vertically and horizontally directions of the cubic game space;</source>
        <translation>- фигуры ходят как по горизонтали, так и по вертикали игрового куба;</translation>
    </message>
    <message>
        <source>- Vexars freeze opponents&apos; pieces and able to move into their zones only;</source>
        <translation>- вексары замораживают фигуры соперников и ходят только в своих зонах;</translation>
    </message>
    <message>
        <source>- the number of Vexar’s moves may be from 5 to 9;</source>
        <translation>- число ходов вексаров — от 5 до 9;</translation>
    </message>
    <message>
        <source>- the piece that captured the Vexar leaves the game;</source>
        <translation>- фигура, взявшая вексар, выходит из игры;</translation>
    </message>
    <message>
        <source>- the game can be played in two by two mode.</source>
        <translation>- можно играть двое на двое.</translation>
    </message>
</context>
<context>
    <name>TFormTransform</name>
    <message>
        <source>Transform</source>
        <translation>Превращение</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Save and close (Enter)</source>
        <translation>Сохранить и закрыть (Enter)</translation>
    </message>
</context>
<context>
    <name>TMessageBox</name>
    <message>
        <source>Yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
</context>
<context>
    <name>TNavigator</name>
    <message>
        <source>Insert record</source>
        <translation>Добавить запись</translation>
    </message>
    <message>
        <source>Delete record</source>
        <translation>Удалить запись</translation>
    </message>
    <message>
        <source>Post edit</source>
        <translation>Сохранить изменения</translation>
    </message>
    <message>
        <source>Refresh data</source>
        <translation>Обновить данные</translation>
    </message>
</context>
<context>
    <name>unittype</name>
    <message>
        <source>Invite</source>
        <translation>Приглашение</translation>
    </message>
    <message>
        <source>White move</source>
        <translation>Ход белых</translation>
    </message>
    <message>
        <source>Black move</source>
        <translation>Ход чёрных</translation>
    </message>
    <message>
        <source>Yellow move</source>
        <translation>Ход жёлтых</translation>
    </message>
    <message>
        <source>Red move</source>
        <translation>Ход красных</translation>
    </message>
    <message>
        <source>Game finish</source>
        <translation>Партия окончена</translation>
    </message>
    <message>
        <source>White player</source>
        <translation>Белые</translation>
    </message>
    <message>
        <source>Black player</source>
        <translation>Чёрные</translation>
    </message>
    <message>
        <source>Yellow player</source>
        <translation>Жёлтые</translation>
    </message>
    <message>
        <source>Red player</source>
        <translation>Красные</translation>
    </message>
    <message>
        <source>Mate</source>
        <translation>Мат</translation>
    </message>
    <message>
        <source>Pate</source>
        <translation>Пат</translation>
    </message>
    <message>
        <source>Resign</source>
        <translation>Сдался</translation>
    </message>
    <message>
        <source>Win</source>
        <translation>Победа</translation>
    </message>
    <message>
        <source>Loss</source>
        <translation>Поражение</translation>
    </message>
    <message>
        <source>Draw</source>
        <translation>Ничья</translation>
    </message>
    <message>
        <source>Draw?</source>
        <translation>Ничья?</translation>
    </message>
    <message>
        <source>Shah!</source>
        <translation>Шах!</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Ход</translation>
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
        <translation>Название: </translation>
    </message>
    <message>
        <source>Parameter: </source>
        <translation>Параметры: </translation>
    </message>
    <message>
        <source>Login: It&apos;s My play!</source>
        <translation>Вход: моя игра!</translation>
    </message>
    <message>
        <source>Mode: Demo</source>
        <translation>Режим: демонстрация</translation>
    </message>
    <message>
        <source>Mode: Local</source>
        <translation>Режим: локальный</translation>
    </message>
    <message>
        <source>Attention!</source>
        <translation>Внимание!</translation>
    </message>
    <message>
        <source>Error!</source>
        <translation>Ошибка!</translation>
    </message>
    <message>
        <source>Theme: </source>
        <translation>Тема: </translation>
    </message>
    <message>
        <source>Login: </source>
        <translation>Вход: </translation>
    </message>
    <message>
        <source>Mode: Server</source>
        <translation>Режим: сервер</translation>
    </message>
    <message>
        <source>Queen</source>
        <translation>Ферзь</translation>
    </message>
    <message>
        <source>Rook</source>
        <translation>Ладья</translation>
    </message>
    <message>
        <source>Bishop</source>
        <translation>Слон</translation>
    </message>
    <message>
        <source>Knight</source>
        <translation>Конь</translation>
    </message>
    <message>
        <source>Pawn</source>
        <translation>Пешка</translation>
    </message>
    <message>
        <source>The request failed.</source>
        <translation>Запрос не выполнен.</translation>
    </message>
    <message>
        <source>The server&apos;s reply is too large.</source>
        <translation>Ответ сервера слишком велик.</translation>
    </message>
    <message>
        <source>Account not found. Check your email and/or password.</source>
        <translation>Учётная запись не найдена. Проверьте адрес эл. почты и/или пароль.</translation>
    </message>
    <message>
        <source>A player with this Email is already registered.</source>
        <translation>Игрок с таким адресом эл. почты уже зарегистрирован.</translation>
    </message>
    <message>
        <source>The player is blocked, contact your administrator.</source>
        <translation>Игрок заблокирован, обратитесь к администратору.</translation>
    </message>
    <message>
        <source>The set is taken.</source>
        <translation>Это место уже занято.</translation>
    </message>
    <message>
        <source>Request execution error.</source>
        <translation>Ошибка выполнения запроса.</translation>
    </message>
    <message>
        <source>Error loading messages.</source>
        <translation>Ошибка загрузки сообщений.</translation>
    </message>
    <message>
        <source>Error creating captcha.</source>
        <translation>Ошибка создания капчи.</translation>
    </message>
    <message>
        <source>Please select a piece.</source>
        <translation>Пожалуйста, выберите фигуру.</translation>
    </message>
    <message>
        <source>Wrong captcha. Try again.</source>
        <translation>Неверная капча. Попробуйте ещё раз.</translation>
    </message>
    <message>
        <source>Replay created, open your playlist.</source>
        <translation>Повторная партия создана, откройте список своих партий.</translation>
    </message>
    <message>
        <source>Пожалуйста, перезагрузите программу.</source>
        <translation>Пожалуйста, перезапустите программу.</translation>
    </message>
    <message>
        <source>Game demonstration</source>
        <translation>Демонстрация игры</translation>
    </message>
    <message>
        <source>Error saving move! Trying again?</source>
        <translation>Ошибка сохранения хода! Попробовать ещё раз?</translation>
    </message>
    <message>
        <source>Start game?</source>
        <translation>Начать партию?</translation>
    </message>
    <message>
        <source>Registration successfully made.</source>
        <translation>Регистрация успешно выполнена.</translation>
    </message>
    <message>
        <source>Would you like to resign?</source>
        <translation>Вы хотите сдаться?</translation>
    </message>
    <message>
        <source>Would you like the draw?</source>
        <translation>Вы хотите предложить ничью?</translation>
    </message>
    <message>
        <source>Create a new game or join to any created.</source>
        <translation>Создайте новую партию или присоединитесь к одной из созданных.</translation>
    </message>
    <message>
        <source>Create a new game.</source>
        <translation>Создайте новую партию.</translation>
    </message>
    <message>
        <source>Wait your move.</source>
        <translation>Дождитесь своего хода.</translation>
    </message>
    <message>
        <source>The game was successfully saved locally.</source>
        <translation>Партия успешно сохранена локально.</translation>
    </message>
    <message>
        <source>Pleace view new messages. (Server-&gt;Messages)</source>
        <translation>Пожалуйста, просмотрите новые сообщения. (Сервер-&gt;Сообщения)</translation>
    </message>
    <message>
        <source>Error open CHM-file.</source>
        <translation>Ошибка открытия файла справки.</translation>
    </message>
    <message>
        <source>Database file not found.</source>
        <translation>Файл базы данных не найден.</translation>
    </message>
</context>
<context>
    <name>TInputChecks</name>
    <message>
        <source>Email: the address needs an &quot;@&quot; with text before and after it, no blanks and at most %1 characters.</source>
        <translation>Эл. почта: адресу нужен знак «@» с текстом до и после него, без пробелов, не длиннее %1 символов.</translation>
    </message>
    <message>
        <source>Password: it must not be empty and may take at most %1 bytes.</source>
        <translation>Пароль: он не может быть пустым и длиннее %1 байт.</translation>
    </message>
    <message>
        <source>Login: it needs more than blanks and may have at most %1 characters.</source>
        <translation>Логин: он не может состоять из одних пробелов и длиннее %1 символов.</translation>
    </message>
    <message>
        <source>Title: it must not be empty and may have at most %1 characters.</source>
        <translation>Название: оно не может быть пустым и длиннее %1 символов.</translation>
    </message>
</context>
</TS>
