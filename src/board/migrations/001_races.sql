-- The races sent to the board, each once under the SHA-256 of its bytes, and the queue of
-- those not yet judged.
CREATE TABLE races (
    id text PRIMARY KEY CHECK (id ~ '^[0-9a-f]{64}$'),
    seq bigint GENERATED ALWAYS AS IDENTITY UNIQUE, -- the order they were sent in
    name text NOT NULL CHECK (char_length(name) BETWEEN 1 AND 20),
    bytes bytea NOT NULL CHECK (octet_length(bytes) <= 262144),
    sent_at timestamptz NOT NULL DEFAULT now(),
    state text NOT NULL DEFAULT 'queued' CHECK (state IN ('queued', 'verified', 'refused')),
    outcome text CHECK (outcome IN ('won', 'lost', 'abandoned')),
    time integer, -- hundredths of a second, for a won race
    speed integer,
    hits integer,
    reason text,
    judged_at timestamptz,
    verdicts integer NOT NULL DEFAULT 0 -- how many verdicts were written: one, or none yet
);

-- A race waiting for a worker. A worker holds it under a lease; once the lease has run out
-- another may take it. The verdict deletes it in the same transaction.
CREATE TABLE jobs (
    race_id text PRIMARY KEY REFERENCES races (id) ON DELETE CASCADE,
    queued_at timestamptz NOT NULL DEFAULT now(),
    lease_until timestamptz,
    lease_token bigint,
    attempts integer NOT NULL DEFAULT 0
);
CREATE INDEX jobs_by_age ON jobs (queued_at);

-- The board: won races by time, the first sent first.
CREATE INDEX races_ranked ON races (time, seq) WHERE state = 'verified' AND outcome = 'won';
CREATE INDEX races_best_of_name ON races (name, time, seq)
    WHERE state = 'verified' AND outcome = 'won';
