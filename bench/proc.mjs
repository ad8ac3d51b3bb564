// Reads a process tree's CPU time, wake-ups and resident memory from /proc.
import { existsSync, readFileSync, readdirSync } from 'node:fs';

export const TICKS_PER_SECOND = 100;

function read(path) {
  try {
    return readFileSync(path, 'utf8');
  } catch {
    return '';
  }
}

/** The pid and every descendant's, found through each thread's children list. */
export function processTree(pid) {
  const all = [pid];
  for (let i = 0; i < all.length; i++) {
    const tasks = `/proc/${all[i]}/task`;
    if (!existsSync(tasks)) continue;
    for (const tid of readdirSync(tasks)) {
      for (const child of read(`${tasks}/${tid}/children`).split(' ').filter(Boolean)) all.push(Number(child));
    }
  }
  return all;
}

/** The name of the process's executable (as the kernel keeps it). */
export function processName(pid) {
  return read(`/proc/${pid}/comm`).trim();
}

/** User and system time of the processes, in clock ticks. */
export function cpuTicks(pids) {
  let total = 0;
  for (const pid of pids) {
    const stat = read(`/proc/${pid}/stat`);
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.length > 13) total += Number(fields[11]) + Number(fields[12]);
  }
  return total;
}

/** A thread's voluntary and involuntary context switches, from its status file. */
function contextSwitches(status) {
  let total = 0;
  for (const key of ['voluntary_ctxt_switches', 'nonvoluntary_ctxt_switches']) {
    const m = new RegExp(`^${key}:\\s+(\\d+)`, 'm').exec(status);
    if (m) total += Number(m[1]);
  }
  return total;
}

/** Context switches of every thread of the processes, by thread: each is a wake-up. */
export function wakeUps(pids) {
  const counts = new Map();
  for (const pid of pids) {
    const tasks = `/proc/${pid}/task`;
    if (!existsSync(tasks)) continue;
    for (const tid of readdirSync(tasks)) {
      counts.set(`${pid}/${tid}`, contextSwitches(read(`${tasks}/${tid}/status`)));
    }
  }
  return counts;
}

/**
 * Every thread of the processes, by "pid/tid": its name, its CPU time in
 * nanoseconds (the scheduler's own account, finer than clock ticks) and its
 * context switches (each one a wake-up).
 */
export function threadTimes(pids) {
  const threads = new Map();
  for (const pid of pids) {
    const tasks = `/proc/${pid}/task`;
    if (!existsSync(tasks)) continue;
    const process = processName(pid);
    for (const tid of readdirSync(tasks)) {
      const ns = Number(read(`${tasks}/${tid}/schedstat`).split(' ')[0] || 0);
      const switches = contextSwitches(read(`${tasks}/${tid}/status`));
      threads.set(`${pid}/${tid}`, { name: `${process}/${read(`${tasks}/${tid}/comm`).trim()}`, ns, switches });
    }
  }
  return threads;
}

/** The wake-ups between two readings, counting only the threads that lived through both. */
export function wakeUpsBetween(before, after) {
  let total = 0;
  for (const [thread, count] of after) if (before.has(thread)) total += count - before.get(thread);
  return total;
}

/** Resident memory of the processes, in KiB. */
export function residentKiB(pids) {
  let total = 0;
  for (const pid of pids) {
    const m = /^VmRSS:\s+(\d+) kB/m.exec(read(`/proc/${pid}/status`));
    if (m) total += Number(m[1]);
  }
  return total;
}

// The boot time to the clock tick: /proc/stat's btime is cut to the whole second.
const bootMs = Date.now() - Number(read('/proc/uptime').split(' ')[0]) * 1000;

/** When the process started, in ms since the epoch (to the clock tick). */
export function startedAt(pid) {
  const stat = read(`/proc/${pid}/stat`);
  const ticks = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[19]);
  return bootMs + (ticks / TICKS_PER_SECOND) * 1000;
}

/** The newest process running the executable, or undefined. */
export function newestProcessOf(executable) {
  let found;
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    const argv0 = read(`/proc/${name}/cmdline`).split('\0')[0];
    if (argv0 !== executable) continue;
    const pid = Number(name);
    if (found === undefined || startedAt(pid) > startedAt(found)) found = pid;
  }
  return found;
}

/** The process and its web process (the network process left out), as "program plus web process". */
export function programAndWebProcess(pid) {
  return processTree(pid).filter((p) => p === pid || processName(p).startsWith('WebKitWebProces'));
}
