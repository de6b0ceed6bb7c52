-- The schema of Dremal's per-user settings store on a PostgreSQL server (version 1).
--
-- Run once per database by an administrator (a superuser); it is one transaction:
--   psql -v ON_ERROR_STOP=1 -d settings -f settings-server.sql
-- It creates, unless they exist, two roles that cannot log in:
--   dremal_owner  owns the schema and its tables. No client may ever log in as it or be a member
--                 of it: whoever owns a table passes by its row-level security.
--   dremal_users  the group of the roles whose settings the store keeps: each login role that
--                 is a member may read and write its own rows and no others.
-- and the schema dremal with the table of settings and the version table the library checks.
-- Then, per user (a password goes in the user's ~/.pgpass or service file, never in Dremal's):
--   CREATE ROLE ann LOGIN IN ROLE dremal_users;
-- The database must have the UTF8 encoding (CREATE DATABASE settings ENCODING 'UTF8').

BEGIN;

DO $$
BEGIN
  IF pg_catalog.current_setting('server_encoding') <> 'UTF8' THEN
    RAISE EXCEPTION 'the settings database must have the UTF8 encoding, not %',
      pg_catalog.current_setting('server_encoding');
  END IF;
  IF NOT EXISTS (SELECT FROM pg_catalog.pg_roles WHERE rolname = 'dremal_owner') THEN
    CREATE ROLE dremal_owner NOLOGIN;
  END IF;
  IF NOT EXISTS (SELECT FROM pg_catalog.pg_roles WHERE rolname = 'dremal_users') THEN
    CREATE ROLE dremal_users NOLOGIN;
  END IF;
END
$$;

CREATE SCHEMA dremal AUTHORIZATION dremal_owner;
REVOKE ALL ON SCHEMA dremal FROM PUBLIC;
GRANT USAGE ON SCHEMA dremal TO dremal_users;

-- Everything below is created by the owner role, so that it owns it.
SET ROLE dremal_owner;

CREATE TABLE dremal.schema_version (
  version integer NOT NULL
);
INSERT INTO dremal.schema_version VALUES (1);

-- One row per database role, application, section and key. The *_folded columns hold the names
-- as the library matches them (ASCII letters in lower case, all other characters as they
-- stand) and make the key; app, section and key keep the spelling of the first save. Values
-- are bytes (the UTF-8 of the text), since a value may hold NULs.
CREATE TABLE dremal.settings (
  login_role text COLLATE "C" NOT NULL DEFAULT current_user,
  app_folded text COLLATE "C" NOT NULL,
  section_folded text COLLATE "C" NOT NULL,
  key_folded text COLLATE "C" NOT NULL,
  app text NOT NULL,
  section text NOT NULL,
  key text NOT NULL,
  value bytea NOT NULL,
  PRIMARY KEY (login_role, app_folded, section_folded, key_folded)
);

-- Each role sees and changes its own rows only, whatever SQL it sends; forced, so that the
-- policy holds for the owner too (only superusers and roles with BYPASSRLS pass by it).
ALTER TABLE dremal.settings ENABLE ROW LEVEL SECURITY;
ALTER TABLE dremal.settings FORCE ROW LEVEL SECURITY;
CREATE POLICY own_rows ON dremal.settings FOR ALL TO dremal_users
  USING (login_role = current_user) WITH CHECK (login_role = current_user);

REVOKE ALL ON dremal.settings, dremal.schema_version FROM PUBLIC;
GRANT SELECT, INSERT, UPDATE, DELETE ON dremal.settings TO dremal_users;
GRANT SELECT ON dremal.schema_version TO dremal_users;

RESET ROLE;

COMMIT;
