-- The empty ZORNIK APP database: every table the program reads and writes, with the fixed rows
-- of the two lookup tables. The build turns this file into baza-template.db.
-- Column order of nalozi and sabloni_stavke matters: rows are copied between them whole.
-- Files made by older versions are brought up to this schema when opened (SchemaMigration).

-- The schema's version, the last of SchemaSteps: a change here is also a new step there.
PRAGMA user_version = 3;

CREATE TABLE nalozi (
    id          INTEGER PRIMARY KEY,
    id_vrste    INTEGER,
    platilac    TEXT,
    primalac    TEXT,
    sif_pl      INTEGER,
    opis        TEXT,
    valuta      TEXT,
    iznos       REAL,
    mod_1       INTEGER,
    poz_1       TEXT,
    rn_pl       TEXT,
    mod_2       INTEGER,
    poz_2       TEXT,
    rn_pr       TEXT,
    mesto       TEXT,
    datum       REAL,
    d_valute    REAL,
    hitno       INTEGER,
    id_statusa  INTEGER DEFAULT 1,
    obrisan     INTEGER DEFAULT 0,
    id_sablona  INTEGER,
    -- the status a deleted order had when it was deleted; NULL while it is not deleted
    id_statusa_pre_brisanja INTEGER
);

-- id is a plain column here, stored as NULL, so that a whole-row copy into nalozi gets a new id.
CREATE TABLE sabloni_stavke (
    id          INTEGER,
    id_vrste    INTEGER,
    platilac    TEXT,
    primalac    TEXT,
    sif_pl      INTEGER,
    opis        TEXT,
    valuta      TEXT,
    iznos       REAL,
    mod_1       INTEGER,
    poz_1       TEXT,
    rn_pl       TEXT,
    mod_2       INTEGER,
    poz_2       TEXT,
    rn_pr       TEXT,
    mesto       TEXT,
    datum       REAL,
    d_valute    REAL,
    hitno       INTEGER,
    id_statusa  INTEGER DEFAULT 1,
    obrisan     INTEGER DEFAULT 0,
    id_sablona  INTEGER,
    id_statusa_pre_brisanja INTEGER
);

CREATE TABLE sabloni (
    id      INTEGER PRIMARY KEY,
    naziv   TEXT
);

CREATE TABLE komitenti (
    id          INTEGER PRIMARY KEY,
    naziv       TEXT,
    mesto       TEXT,
    adresa      TEXT,
    br_rn       TEXT,
    id_rn       INTEGER,
    lista_rn    TEXT,
    ptt         INTEGER,
    pib         TEXT,
    mb          TEXT
);

CREATE TABLE sifre_placanja (
    id      INTEGER PRIMARY KEY,
    sifra   INTEGER,
    opis    TEXT
);

CREATE TABLE nalozi_vrste (
    id      INTEGER PRIMARY KEY,
    naziv   TEXT
);

CREATE TABLE statusi (
    id      INTEGER PRIMARY KEY,
    naziv   TEXT
);

CREATE TABLE mesta (
    id      INTEGER PRIMARY KEY,
    ptt     INTEGER,
    naziv   TEXT
);

CREATE INDEX nalozi_vrsta_status ON nalozi (id_vrste, id_statusa, obrisan);
CREATE INDEX sabloni_stavke_sablon ON sabloni_stavke (id_sablona);
-- The list of deleted orders, and the duplicate checks that look orders up by amount in cents.
CREATE INDEX nalozi_obrisani ON nalozi (id_vrste) WHERE obrisan<>0;
CREATE INDEX nalozi_para ON nalozi (round(iznos*100));
CREATE INDEX komitenti_pib ON komitenti (pib);

INSERT INTO nalozi_vrste (id, naziv) VALUES
    (1, 'Nalog za prenos'),
    (2, 'Nalog za uplatu'),
    (3, 'Nalog za naplatu');

INSERT INTO statusi (id, naziv) VALUES
    (1, 'U pripremi'),
    (2, 'U banci'),
    (3, 'Realizovano');
