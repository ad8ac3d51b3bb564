// Commands built by id. Each layer registers the commands it defines, so that a
// lower layer (a menu, a key binding) can run a command of a higher one by its id.
import type { Command } from './command';

export type CommandParams = Readonly<Record<string, unknown>> | undefined;
export type CommandFactory = (params: CommandParams, trigger: string) => Command<never>;

const factories = new Map<string, CommandFactory>();

/** The factory of a command class: `new Constructor(trigger, params)`. */
export const commandFactory =
  <P,>(Constructor: new (trigger: string, params?: P) => Command<P>): CommandFactory =>
  (params, trigger) => new Constructor(trigger, params as P) as unknown as Command<never>;

/** Adds a table of commands; an id registered again keeps its latest factory. */
export function registerCommands(table: Readonly<Record<string, CommandFactory>>): void {
  for (const [id, factory] of Object.entries(table)) factories.set(id, factory);
}

/** Builds the registered command of an id, or undefined when none is registered. */
export function registeredCommand(id: string, params: CommandParams, trigger: string): Command<never> | undefined {
  return factories.get(id)?.(params, trigger);
}
