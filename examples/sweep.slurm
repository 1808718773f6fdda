#!/bin/bash
# A kivra experiment on a cluster: one task of a SLURM job array for each part of the runs.
#
#   sbatch --array=1-64 examples/sweep.slurm chase_sweep.json
#   (when every task is done)  kivra-batch merge part-*.csv --out table.csv
#
# Each task runs the runs of its part on the cores it was given and writes part-K.csv; the
# parts merged are the table one machine would have written.
#SBATCH --job-name=kivra-sweep
#SBATCH --cpus-per-task=4
#SBATCH --time=01:00:00
#SBATCH --output=kivra-sweep-%A_%a.log
set -euo pipefail

experiment="${1:?usage: sbatch --array=1-M sweep.slurm EXPERIMENT.json}"
parts="${SLURM_ARRAY_TASK_COUNT:?run this as a job array (sbatch --array=1-M)}"
kivra-batch sweep "$experiment" --jobs "${SLURM_CPUS_PER_TASK:-1}" \
    --shard "${SLURM_ARRAY_TASK_ID}/${parts}" --out "part-${SLURM_ARRAY_TASK_ID}.csv"
