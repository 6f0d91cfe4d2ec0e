/* Fills an empty station database (station-schema.sql) with generated data,
   all on the server in one block. make-station-db.sh replaces the @NAME@
   tokens with checked whole numbers before it runs this through isql.

   The same seed gives the same data. Every controller reports its events in
   time order, 10 to 600 seconds apart; six in ten events are dispensings
   (518), each counted by the controller's running record number. A share of
   the dispensings lose their TIDELOG row (@MISSING_PPM@ per million), and a
   share of the events carry an operator number that USERNUMBERS does not map
   (@UNMAPPED_PPM@ per million). Operator numbers are 1000 + OP_ID, car
   numbers 100000 + CAR_ID, unmapped operator numbers follow the mapped ones.
   Result rows: what was generated, and how many dispensing events of version 2
   controllers have no matching TIDELOG row for the repair to find. */
/* Secondary indexes are built once after the load, which is much faster than
   keeping them up to date row by row. */
ALTER INDEX AZSEVENTS_TU_TIME INACTIVE;
ALTER INDEX AZSEVENTS_MSGNUM INACTIVE;
ALTER INDEX TIDELOG_TU_TIME INACTIVE;
ALTER INDEX TIDELOG_TU_REC INACTIVE;
COMMIT;

SET TERM ^ ;
EXECUTE BLOCK RETURNS (ITEM VARCHAR(40), AMOUNT BIGINT) AS
  DECLARE rnd BIGINT;
  DECLARE controllers INTEGER = @CONTROLLERS@;
  DECLARE events BIGINT = @EVENTS@;
  DECLARE operators INTEGER = @OPERATORS@;
  DECLARE cars INTEGER = @CARS@;
  DECLARE missing_ppm INTEGER = @MISSING_PPM@;
  DECLARE unmapped_ppm INTEGER = @UNMAPPED_PPM@;
  DECLARE other_version_every INTEGER = @OTHER_VERSION_EVERY@;
  DECLARE offices INTEGER = 3;
  DECLARE unmapped_numbers INTEGER = 5;
  DECLARE i INTEGER;
  DECLARE tu INTEGER;
  DECLARE tu_version SMALLINT;
  DECLARE tu_events BIGINT;
  DECLARE n BIGINT;
  DECLARE t TIMESTAMP;
  DECLARE msg INTEGER;
  DECLARE rec INTEGER;
  DECLARE param1 INTEGER;
  DECLARE param2 INTEGER;
  DECLARE opnum INTEGER;
  DECLARE carnum INTEGER;
  DECLARE op_ofc INTEGER;
  DECLARE op_id INTEGER;
  DECLARE car_ofc INTEGER;
  DECLARE car_id INTEGER;
  DECLARE lost SMALLINT;
  DECLARE surname VARCHAR(20);
  DECLARE first_name VARCHAR(20);
  DECLARE patronymic VARCHAR(20);
  DECLARE n_events BIGINT = 0;
  DECLARE n_dispensings BIGINT = 0;
  DECLARE n_records BIGINT = 0;
  DECLARE n_lost BIGINT = 0;
  DECLARE n_unmapped BIGINT = 0;
  DECLARE n_to_restore BIGINT = 0;
BEGIN
  rnd = MOD(@SEED@, 2147483646) + 1;

  i = 1;
  WHILE (i <= operators) DO
  BEGIN
    rnd = MOD(rnd * 48271, 2147483647);
    surname = DECODE(MOD(rnd, 16), 0, 'Иванов', 1, 'Петров', 2, 'Сидоров', 3, 'Кузнецов', 4, 'Смирнов',
      5, 'Попов', 6, 'Васильев', 7, 'Соколов', 8, 'Михайлов', 9, 'Новиков', 10, 'Фёдоров', 11, 'Морозов',
      12, 'Волков', 13, 'Алексеев', 14, 'Лебедев', 'Семёнов');
    rnd = MOD(rnd * 48271, 2147483647);
    first_name = DECODE(MOD(rnd, 8), 0, 'Александр', 1, 'Сергей', 2, 'Дмитрий', 3, 'Андрей', 4, 'Алексей',
      5, 'Николай', 6, 'Игорь', 'Юрий');
    rnd = MOD(rnd * 48271, 2147483647);
    patronymic = DECODE(MOD(rnd, 6), 0, 'Иванович', 1, 'Петрович', 2, 'Викторович', 3, 'Олегович',
      4, 'Павлович', 'Григорьевич');
    INSERT INTO OPERATORS (OFC_ID, OP_ID, OP_SHORTNAME, OP_NAME)
      VALUES (1 + MOD(:i - 1, :offices), :i,
        :surname || ' ' || LEFT(:first_name, 1) || '.' || LEFT(:patronymic, 1) || '.',
        :surname || ' ' || :first_name || ' ' || :patronymic);
    INSERT INTO USERNUMBERS (UN_NUM, UN_TYPE, OFC_ID, UN_USERID)
      VALUES (1000 + :i, 1, 1 + MOD(:i - 1, :offices), :i);
    i = i + 1;
  END

  i = 1;
  WHILE (i <= cars) DO
  BEGIN
    rnd = MOD(rnd * 48271, 2147483647);
    INSERT INTO CARS (OFC_ID, CAR_ID, CAR_NUMBER, CAR_MODEL)
      VALUES (1 + MOD(:i - 1, :offices), :i,
        SUBSTRING('АВЕКМНОРСТУХ' FROM 1 + MOD(:rnd, 12) FOR 1) ||
        LPAD(MOD(:rnd / 12, 1000), 3, '0') ||
        SUBSTRING('АВЕКМНОРСТУХ' FROM 1 + MOD(:rnd / 12000, 12) FOR 1) ||
        SUBSTRING('АВЕКМНОРСТУХ' FROM 1 + MOD(:rnd / 144000, 12) FOR 1) || ' 77',
        DECODE(MOD(:rnd / 1728000, 5), 0, 'ГАЗ-3302', 1, 'КамАЗ-5320', 2, 'ПАЗ-3205', 3, 'УАЗ-3741',
          'Lada Largus'));
    INSERT INTO USERNUMBERS (UN_NUM, UN_TYPE, OFC_ID, UN_USERID)
      VALUES (100000 + :i, 2, 1 + MOD(:i - 1, :offices), :i);
    i = i + 1;
  END

  tu = 1;
  WHILE (tu <= controllers) DO
  BEGIN
    tu_version = IIF(other_version_every > 0 AND MOD(tu, other_version_every) = 0, 1, 2);
    INSERT INTO TULVO (TU_ID, TU_NAME, TU_VERSION, TU_SERIAL)
      VALUES (:tu, 'Колонка №' || :tu, :tu_version, 'TV' || LPAD(:tu * 7919, 8, '0'));
    tu_events = events / controllers + IIF(tu <= MOD(events, controllers), 1, 0);
    rnd = MOD(rnd * 48271, 2147483647);
    t = DATEADD(SECOND, MOD(rnd, 3600), TIMESTAMP '2011-07-01 06:00:00');
    rec = 0;
    n = 0;
    WHILE (n < tu_events) DO
    BEGIN
      rnd = MOD(rnd * 48271, 2147483647);
      t = DATEADD(MILLISECOND, 10000 + MOD(rnd, 590000), t);
      rnd = MOD(rnd * 48271, 2147483647);
      IF (MOD(rnd, 1000000) < unmapped_ppm) THEN
      BEGIN
        rnd = MOD(rnd * 48271, 2147483647);
        opnum = 1000 + operators + 1 + MOD(rnd, unmapped_numbers);
        op_ofc = NULL;
        op_id = NULL;
      END
      ELSE
      BEGIN
        rnd = MOD(rnd * 48271, 2147483647);
        op_id = 1 + MOD(rnd, operators);
        op_ofc = 1 + MOD(op_id - 1, offices);
        opnum = 1000 + op_id;
      END
      rnd = MOD(rnd * 48271, 2147483647);
      msg = DECODE(MOD(rnd, 20), 0, 512, 1, 513, 2, 520, 3, 521, 4, 530, 5, 601, 6, 602, 7, 700, 518);
      rnd = MOD(rnd * 48271, 2147483647);
      param2 = 1 + MOD(rnd, 4);
      IF (msg = 518) THEN
      BEGIN
        rec = rec + 1;
        rnd = MOD(rnd * 48271, 2147483647);
        param1 = 50 + MOD(rnd, 1200);
        rnd = MOD(rnd * 48271, 2147483647);
        IF (MOD(rnd, 10) = 0) THEN
        BEGIN
          carnum = 0;
          car_id = NULL;
          car_ofc = NULL;
        END
        ELSE
        BEGIN
          car_id = 1 + MOD(rnd / 10, cars);
          car_ofc = 1 + MOD(car_id - 1, offices);
          carnum = 100000 + car_id;
        END
        INSERT INTO AZSEVENTS (TU_ID, EV_MSGNUM, EV_TIME, EV_PARAM1, EV_PARAM2, EV_OPNUM, EV_CARNUM)
          VALUES (:tu, 518, :t, :param1, :param2, :opnum, :carnum);
        rnd = MOD(rnd * 48271, 2147483647);
        lost = IIF(MOD(rnd, 1000000) < missing_ppm, 1, 0);
        IF (lost = 0) THEN
        BEGIN
          rnd = MOD(rnd * 48271, 2147483647);
          INSERT INTO TIDELOG (TU_ID, TD_TURECID, OP_OFCID, OP_ID, CAR_OFCID, CAR_ID, TD_TIME, GSM_ID,
              TD_LITERS, TD_TEHTIDE, TRK_NUM, TC_NUM, TD_ISTIDE, TD_UDVES)
            VALUES (:tu, :rec, :op_ofc, :op_id, :car_ofc, :car_id, DATEADD(MILLISECOND, MOD(:rnd, 1500), :t),
              1 + MOD(:rnd / 1500, 4), :param1 / 10.0, 0, :param2, 1, 1, 0.7400 + MOD(:rnd / 6000, 100) / 10000.0000);
          n_records = n_records + 1;
        END
        n_dispensings = n_dispensings + 1;
        n_lost = n_lost + lost;
        IF (op_id IS NULL) THEN n_unmapped = n_unmapped + 1;
        IF (tu_version = 2 AND (lost = 1 OR op_id IS NULL)) THEN n_to_restore = n_to_restore + 1;
      END
      ELSE
      BEGIN
        rnd = MOD(rnd * 48271, 2147483647);
        INSERT INTO AZSEVENTS (TU_ID, EV_MSGNUM, EV_TIME, EV_PARAM1, EV_PARAM2, EV_OPNUM, EV_CARNUM)
          VALUES (:tu, :msg, :t, MOD(:rnd, 100), :param2, IIF(MOD(:rnd / 100, 2) = 0, :opnum, NULL), NULL);
      END
      n_events = n_events + 1;
      n = n + 1;
    END
    tu = tu + 1;
  END

  ITEM = 'controllers'; AMOUNT = controllers; SUSPEND;
  ITEM = 'operators'; AMOUNT = operators; SUSPEND;
  ITEM = 'cars'; AMOUNT = cars; SUSPEND;
  ITEM = 'events'; AMOUNT = n_events; SUSPEND;
  ITEM = 'dispensings (518)'; AMOUNT = n_dispensings; SUSPEND;
  ITEM = 'TIDELOG rows'; AMOUNT = n_records; SUSPEND;
  ITEM = 'dispensings without TIDELOG row'; AMOUNT = n_lost; SUSPEND;
  ITEM = 'dispensings of unmapped operators'; AMOUNT = n_unmapped; SUSPEND;
  ITEM = 'to restore on version 2'; AMOUNT = n_to_restore; SUSPEND;
END^
SET TERM ; ^
COMMIT;

/* Rebuilding an index also gives it fresh statistics; the others get them
   as a database in use would have them. */
ALTER INDEX AZSEVENTS_TU_TIME ACTIVE;
ALTER INDEX AZSEVENTS_MSGNUM ACTIVE;
ALTER INDEX TIDELOG_TU_TIME ACTIVE;
ALTER INDEX TIDELOG_TU_REC ACTIVE;
COMMIT;
SET STATISTICS INDEX PK_AZSEVENTS;
SET STATISTICS INDEX PK_TIDELOG;
SET STATISTICS INDEX FK_TIDELOG_TULVO;
COMMIT;
