-- Schema of the empty archive database "baza.temp", copied for every new
-- archive. Built into the program folder at build time (src/CMakeLists.txt).
--
-- IDs are GUID texts with braces, unique within their table. Dates are ISO
-- 8601 texts ("yyyy-MM-dd"). Flags, kinds and statuses are integers; every
-- other value is text. Priorytet is a digit stored as text.

CREATE TABLE DOK_ITEMS (
    ID TEXT PRIMARY KEY,
    DATE_INSERT TEXT,
    Nazwa TEXT,
    Data TEXT,
    Priorytet TEXT,
    Kat1 TEXT,
    Kat2 TEXT,
    Ulubione INTEGER,
    DOK_NUMER TEXT,
    DOK_DATA TEXT,
    DOK_MIEJSCE TEXT,
    DOK_WYSTAWCA TEXT,
    WAZNOSC_TYP INTEGER,
    WAZNOSC_DATA TEXT,
    TAGI TEXT,
    WL_UWAGI TEXT,
    WLPOLE1_L TEXT,
    WLPOLE2_L TEXT,
    WLPOLE3_L TEXT,
    WLPOLE4_L TEXT,
    WLPOLE5_L TEXT,
    WLPOLE1_V TEXT,
    WLPOLE2_V TEXT,
    WLPOLE3_V TEXT,
    WLPOLE4_V TEXT,
    WLPOLE5_V TEXT,
    DOTYCZY_OSOBY TEXT,
    DOTYCZY_OBIEKTY TEXT,
    DOKUMENTY TEXT,
    ZDJECIE_DOM TEXT
);

CREATE TABLE DOK_OSOBY (
    ID TEXT PRIMARY KEY,
    IMIE TEXT,
    NAZWISKO TEXT,
    FIRMA_NAZWA TEXT,
    TELEFON TEXT,
    MAIL TEXT,
    FIRMA INTEGER,
    WWW TEXT,
    NOTATKI TEXT,
    ADRES TEXT,
    OPIS TEXT,
    WLPOLE1_L VARCHAR(60),
    WLPOLE2_L VARCHAR(60),
    WLPOLE3_L VARCHAR(60),
    WLPOLE4_L VARCHAR(60),
    WLPOLE5_L VARCHAR(60),
    WLPOLE1_V VARCHAR(200),
    WLPOLE2_V VARCHAR(200),
    WLPOLE3_V VARCHAR(200),
    WLPOLE4_V VARCHAR(200),
    WLPOLE5_V VARCHAR(200),
    ZDJECIE TEXT
);

CREATE TABLE DOK_OBIEKTY (
    ID TEXT PRIMARY KEY,
    NAZWA TEXT,
    TYP TEXT,
    NOTATKI TEXT,
    ADRES TEXT,
    ZDJECIE TEXT,
    NUMER_IDENT TEXT
);

CREATE TABLE DOK_KATEGORIE (
    ID TEXT PRIMARY KEY,
    NAZWA TEXT,
    SLOWA_KLUCZOWE TEXT,
    ATRYBUTY TEXT,
    STATUS INTEGER
);
