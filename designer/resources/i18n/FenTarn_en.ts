<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
    <context>
        <name>WelcomeWidget</name>
        <message>
            <source>嵌入式 HMI 组态设计工具</source>
            <translation>Embedded HMI Configuration Design Tool</translation>
        </message>
        <message>
            <source>可视化拖拽设计</source>
            <translation>Visual Drag-and-Drop Design</translation>
        </message>
        <message>
            <source>控件工具箱拖拽创建 LVGL 控件，所见即所得</source>
            <translation>Drag from widget toolbox to create LVGL widgets, WYSIWYG</translation>
        </message>
        <message>
            <source>图形化事件绑定</source>
            <translation>Visual Event Binding</translation>
        </message>
        <message>
            <source>拖拽连线绑定事件/动作/变量，零代码交互</source>
            <translation>Drag connections to bind events/actions/variables, zero-code interaction</translation>
        </message>
        <message>
            <source>Lua 工程生成</source>
            <translation>Lua Project Generation</translation>
        </message>
        <message>
            <source>输出 .tarn + .lua 运行时工程，设计即交付</source>
            <translation>Output .tarn + .lua runtime project, design as deliverable</translation>
        </message>
        <message>
            <source>桌面仿真器</source>
            <translation>Desktop Simulator</translation>
        </message>
        <message>
            <source>基于 SDL2 的桌面仿真，一键预览</source>
            <translation>Desktop simulation on SDL2, one-click preview</translation>
        </message>
        <message>
            <source>Linux ARM 运行端</source>
            <translation>Linux ARM Runtime</translation>
        </message>
        <message>
            <source>DRM/KMS 直连屏 + evdev 触摸输入</source>
            <translation>DRM/KMS direct display + evdev touch input</translation>
        </message>
        <message>
            <source>WebSocket 数据插件</source>
            <translation>WebSocket Data Plugin</translation>
        </message>
        <message>
            <source>仿真注入模拟数据，运行端对接真实数据源</source>
            <translation>Simulation injects mock data, runtime connects to real data sources</translation>
        </message>
        <message>
            <source>多语言支持</source>
            <translation>Multi-language Support</translation>
        </message>
        <message>
            <source>设计器界面支持中文 / English 切换</source>
            <translation>Designer UI supports Chinese / English switching</translation>
        </message>
        <message>
            <source>完整撤销重做</source>
            <translation>Full Undo/Redo</translation>
        </message>
        <message>
            <source>跨画布、绑定图、项目树的全局撤销栈</source>
            <translation>Global undo stack across canvas, binding graph, and project tree</translation>
        </message>
        <message>
            <source>工程</source>
            <translation>Project</translation>
        </message>
        <message>
            <source>新建或打开 TarnHMI 工程</source>
            <translation>Create or open a TarnHMI project</translation>
        </message>
        <message>
            <source>新建工程</source>
            <translation>New Project</translation>
        </message>
        <message>
            <source>打开工程</source>
            <translation>Open Project</translation>
        </message>
        <message>
            <source>历史工程</source>
            <translation>Recent Projects</translation>
        </message>
        <message>
            <source>查看 TarnHMI 历史工程</source>
            <translation>View TarnHMI recent projects</translation>
        </message>
        <message>
            <source>还没有打开过工程</source>
            <translation>No projects opened yet</translation>
        </message>
    </context>
    <context>
        <name>MainWindow</name>
        <message>
            <source>另存为失败：%1</source>
            <translation>Save As failed: %1</translation>
        </message>
        <message>
            <source>无法另存为：%1</source>
            <translation>Cannot save as: %1</translation>
        </message>
        <message>
            <source>另存为：已复制 %1 个工程文件到 %2</source>
            <translation>Save As: copied %1 project files to %2</translation>
        </message>
        <message>
            <source>图页名称不能为空，保留原名：%1</source>
            <translation>A screen name cannot be empty; kept: %1</translation>
        </message>
        <message>
            <source>图页名称「%1」已被占用，改为：%2</source>
            <translation>The screen name %1 is taken; renamed to: %2</translation>
        </message>
        <message>
            <source>撤销：%1</source>
            <translation>Undo: %1</translation>
        </message>
        <message>
            <source>重做：%1</source>
            <translation>Redo: %1</translation>
        </message>
        <message>
            <source>重命名图页</source>
            <translation>Rename screen</translation>
        </message>
        <message>
            <source>调整图页顺序</source>
            <translation>Reorder screens</translation>
        </message>
        <message>
            <source>修改画布尺寸将清除撤销历史，是否继续？</source>
            <translation>Changing the canvas size clears the undo history. Continue?</translation>
        </message>
        <message>
            <source>欢迎</source>
            <translation>Welcome</translation>
        </message>
        <message>
            <source>未分类</source>
            <translation>Uncategorized</translation>
        </message>
        <message>
            <source>文件(&amp;F)</source>
            <translation>File(&amp;F)</translation>
        </message>
        <message>
            <source>最近打开工程</source>
            <translation>Recent Projects</translation>
        </message>
        <message>
            <source>控件(&amp;W)</source>
            <translation>&amp;Widgets</translation>
        </message>
        <message>
            <source>编辑(&amp;E)</source>
            <translation>Edit(&amp;E)</translation>
        </message>
        <message>
            <source>对齐方式</source>
            <translation>Align</translation>
        </message>
        <message>
            <source>层级顺序</source>
            <translation>Z-Order</translation>
        </message>
        <message>
            <source>吸附</source>
            <translation>Snap</translation>
        </message>
        <message>
            <source>网格</source>
            <translation>Grid</translation>
        </message>
        <message>
            <source>语言</source>
            <translation>Language</translation>
        </message>
        <message>
            <source>全局控件</source>
            <translation>Global Widgets</translation>
        </message>
        <message>
            <source>视图(&amp;V)</source>
            <translation>&amp;View</translation>
        </message>
        <message>
            <source>运行(&amp;R)</source>
            <translation>Run(&amp;R)</translation>
        </message>
        <message>
            <source>新建工程</source>
            <translation>New Project</translation>
        </message>
        <message>
            <source>新建端到端样例工程</source>
            <translation>New Sample Project</translation>
        </message>
        <message>
            <source>打开工程</source>
            <translation>Open Project</translation>
        </message>
        <message>
            <source>关闭工程</source>
            <translation>Close Project</translation>
        </message>
        <message>
            <source>保存</source>
            <translation>Save</translation>
        </message>
        <message>
            <source>另存为</source>
            <translation>Save As</translation>
        </message>
        <message>
            <source>工程属性</source>
            <translation>Project Properties</translation>
        </message>
        <message>
            <source>通信</source>
            <translation>Communication</translation>
        </message>
        <message>
            <source>固件升级</source>
            <translation>Firmware upgrade</translation>
        </message>
        <message>
            <source>屏保设置</source>
            <translation>Screensaver</translation>
        </message>
        <message>
            <source>退出</source>
            <translation>Exit</translation>
        </message>
        <message>
            <source>撤销</source>
            <translation>Undo</translation>
        </message>
        <message>
            <source>重做</source>
            <translation>Redo</translation>
        </message>
        <message>
            <source>剪切</source>
            <translation>Cut</translation>
        </message>
        <message>
            <source>复制</source>
            <translation>Copy</translation>
        </message>
        <message>
            <source>粘贴</source>
            <translation>Paste</translation>
        </message>
        <message>
            <source>删除</source>
            <translation>Delete</translation>
        </message>
        <message>
            <source>全选</source>
            <translation>Select All</translation>
        </message>
        <message>
            <source>左对齐</source>
            <translation>Align Left</translation>
        </message>
        <message>
            <source>右对齐</source>
            <translation>Align Right</translation>
        </message>
        <message>
            <source>顶部对齐</source>
            <translation>Align Top</translation>
        </message>
        <message>
            <source>底部对齐</source>
            <translation>Align Bottom</translation>
        </message>
        <message>
            <source>垂直居中对齐</source>
            <translation>Align Vertical Center</translation>
        </message>
        <message>
            <source>水平居中对齐</source>
            <translation>Align Horizontal Center</translation>
        </message>
        <message>
            <source>水平等距</source>
            <translation>Distribute horizontally </translation>
        </message>
        <message>
            <source>垂直等距</source>
            <translation>Distribute vertically </translation>
        </message>
        <message>
            <source>置顶</source>
            <translation>Bring to Front</translation>
        </message>
        <message>
            <source>置底</source>
            <translation>Send to Back</translation>
        </message>
        <message>
            <source>上移</source>
            <translation>Move Up</translation>
        </message>
        <message>
            <source>下移</source>
            <translation>Move Down</translation>
        </message>
        <message>
            <source>组合</source>
            <translation>Group</translation>
        </message>
        <message>
            <source>取消组合</source>
            <translation>Ungroup</translation>
        </message>
        <message>
            <source>网格对齐</source>
            <translation>Snap to Grid</translation>
        </message>
        <message>
            <source>方向对齐</source>
            <translation>Snap to Objects</translation>
        </message>
        <message>
            <source>靠近吸附</source>
            <translation>Snap Proximity</translation>
        </message>
        <message>
            <source>显示网格</source>
            <translation>Show Grid</translation>
        </message>
        <message>
            <source>设置网格大小...</source>
            <translation>Set Grid Size...</translation>
        </message>
        <message>
            <source>简体中文</source>
            <translation>Simplified Chinese</translation>
        </message>
        <message>
            <source>English</source>
            <translation>English</translation>
        </message>
        <message>
            <source>最小化功能区</source>
            <translation>Minimize the Ribbon</translation>
        </message>
        <message>
            <source>添加下拉屏</source>
            <translation>Add Notification Panel</translation>
        </message>
        <message>
            <source>下拉屏配置...</source>
            <translation>Notification Panel Config...</translation>
        </message>
        <message>
            <source>删除下拉屏</source>
            <translation>Delete Notification Panel</translation>
        </message>
        <message>
            <source>预览运行</source>
            <translation>Preview Run</translation>
        </message>
        <message>
            <source>停止运行</source>
            <translation>Stop</translation>
        </message>
        <message>
            <source>编译工程</source>
            <translation>Compile Project</translation>
        </message>
        <message>
            <source>下装工程</source>
            <translation>Download Project</translation>
        </message>
        <message>
            <source>放大</source>
            <translation>Zoom In</translation>
        </message>
        <message>
            <source>缩小</source>
            <translation>Zoom Out</translation>
        </message>
        <message>
            <source>原始大小</source>
            <translation>Actual Size</translation>
        </message>
        <message>
            <source>显示元件ID</source>
            <translation>Show Element ID</translation>
        </message>
        <message>
            <source>显示触控区域</source>
            <translation>Show Touch Area</translation>
        </message>
        <message>
            <source>用户管理</source>
            <translation>User Management</translation>
        </message>
        <message>
            <source>报警与事件</source>
            <translation>Alarms and Events</translation>
        </message>
        <message>
            <source>最小化</source>
            <translation>Minimize</translation>
        </message>
        <message>
            <source>最大化</source>
            <translation>Maximize</translation>
        </message>
        <message>
            <source>关闭</source>
            <translation>Close</translation>
        </message>
        <message>
            <source>菜单操作：%1（%2）</source>
            <translation>Menu action: %1 (%2)</translation>
        </message>
        <message>
            <source>开启</source>
            <translation>On</translation>
        </message>
        <message>
            <source>菜单操作：%1</source>
            <translation>Menu action: %1</translation>
        </message>
        <message>
            <source>日志</source>
            <translation>Log</translation>
        </message>
        <message>
            <source>清除日志</source>
            <translation>Clear Logs</translation>
        </message>
        <message>
            <source>日志窗口已启动</source>
            <translation>Log window started</translation>
        </message>
        <message>
            <source>日志已清除</source>
            <translation>Logs cleared</translation>
        </message>
        <message>
            <source>画面[%1]：%2</source>
            <translation>Screen[%1]: %2</translation>
        </message>
        <message>
            <source>已切换主题：%1</source>
            <translation>Theme switched: %1</translation>
        </message>
        <message>
            <source>最近工程</source>
            <translation>Recent Projects</translation>
        </message>
        <message>
            <source>打开最近工程</source>
            <translation>Open Recent Project</translation>
        </message>
        <message>
            <source>切换应用程序主题</source>
            <translation>Switch Application Theme</translation>
        </message>
        <message>
            <source>文件</source>
            <translation>File</translation>
        </message>
        <message>
            <source>编辑</source>
            <translation>Edit</translation>
        </message>
        <message>
            <source>控件</source>
            <translation>Widgets</translation>
        </message>
        <message>
            <source>视图</source>
            <translation>View</translation>
        </message>
        <message>
            <source>运行</source>
            <translation>Run</translation>
        </message>
        <message>
            <source>主题</source>
            <translation>Theme</translation>
        </message>
        <message>
            <source>用户权限管理</source>
            <translation>User Permission Management</translation>
        </message>
        <message>
            <source>报警配置</source>
            <translation>Alarm Configuration</translation>
        </message>
        <message>
            <source>功能</source>
            <translation>Features</translation>
        </message>
        <message>
            <source>请先打开一个图页，再插入控件。</source>
            <translation>Please open a page first, then insert a widget.</translation>
        </message>
        <message>
            <source>当前画布不接受该控件：%1</source>
            <translation>The current canvas does not accept this widget: %1</translation>
        </message>
        <message>
            <source>已插入控件：%1</source>
            <translation>Widget inserted: %1</translation>
        </message>
        <message>
            <source>(空)</source>
            <translation>(Empty)</translation>
        </message>
        <message>
            <source>清除最近记录</source>
            <translation>Clear Recent Records</translation>
        </message>
        <message>
            <source>未命名</source>
            <translation>Unnamed</translation>
        </message>
        <message>
            <source>获取设备数据点成功</source>
            <translation>Device data points fetched</translation>
        </message>
        <message>
            <source>获取设备数据点失败</source>
            <translation>Failed to fetch device data points</translation>
        </message>
        <message>
            <source>已显示网格</source>
            <translation>Grid shown</translation>
        </message>
        <message>
            <source>已隐藏网格</source>
            <translation>Grid hidden</translation>
        </message>
        <message>
            <source>已开启网格对齐</source>
            <translation>Snap to grid enabled</translation>
        </message>
        <message>
            <source>已关闭网格对齐</source>
            <translation>Snap to grid disabled</translation>
        </message>
        <message>
            <source>已开启方向对齐</source>
            <translation>Snap to objects enabled</translation>
        </message>
        <message>
            <source>已关闭方向对齐</source>
            <translation>Snap to objects disabled</translation>
        </message>
        <message>
            <source>已开启靠近吸附</source>
            <translation>Snap proximity enabled</translation>
        </message>
        <message>
            <source>已关闭靠近吸附</source>
            <translation>Snap proximity disabled</translation>
        </message>
        <message>
            <source>设置网格大小</source>
            <translation>Set Grid Size</translation>
        </message>
        <message>
            <source>网格大小 (px):</source>
            <translation>Grid size (px):</translation>
        </message>
        <message>
            <source>网格大小已设置为 %1 px</source>
            <translation>Grid size set to %1 px</translation>
        </message>
        <message>
            <source>语言设置</source>
            <translation>Language Settings</translation>
        </message>
        <message>
            <source>选择界面语言：</source>
            <translation>Select UI language:</translation>
        </message>
        <message>
            <source>还原</source>
            <translation>Restore</translation>
        </message>
        <message>
            <source>属性</source>
            <translation>Properties</translation>
        </message>
        <message>
            <source>工程树</source>
            <translation>Project Tree</translation>
        </message>
        <message>
            <source>图页管理</source>
            <translation>Screen Manager</translation>
        </message>
        <message>
            <source>事件绑定</source>
            <translation>Event Binding</translation>
        </message>
        <message>
            <source>网关点位</source>
            <translation>Gateway Points</translation>
        </message>
        <message>
            <source>取消传输</source>
            <translation>Cancel Transfer</translation>
        </message>
        <message>
            <source>请先打开一个工程！</source>
            <translation>Please open a project first!</translation>
        </message>
        <message>
            <source>保存失败</source>
            <translation>Save Failed</translation>
        </message>
        <message>
            <source>无法保存工程：%1</source>
            <translation>Cannot save project: %1</translation>
        </message>
        <message>
            <source>工程已保存</source>
            <translation>Project saved</translation>
        </message>
        <message>
            <source>打开报警配置</source>
            <translation>Alarm configuration opened</translation>
        </message>
        <message>
            <source>保存屏保配置</source>
            <translation>Screensaver settings saved</translation>
        </message>
        <message>
            <source>打开用户权限管理</source>
            <translation>User permission management opened</translation>
        </message>
        <message>
            <source>图形化绑定系统端到端预览样例：按钮事件写入数据变量，变量变化驱动标签文本。</source>
            <translation>Sample project: a button click writes a data variable, and the variable sets a label's text.</translation>
        </message>
        <message>
            <source>点击更新</source>
            <translation>Click to Update</translation>
        </message>
        <message>
            <source>等待直接动作</source>
            <translation>Wait for Direct Action</translation>
        </message>
        <message>
            <source>等待变量绑定</source>
            <translation>Wait for Variable Binding</translation>
        </message>
        <message>
            <source>按钮点击后写入，并通过 BindingGraph 更新 Label_Message.text</source>
            <translation>Written when the button is clicked; the message label shows it</translation>
        </message>
        <message>
            <source>按钮点击 -&gt; 直接设置标签</source>
            <translation>Button Click -&gt; Set Label Directly</translation>
        </message>
        <message>
            <source>直接动作：按钮已点击</source>
            <translation>Direct Action: Button Clicked</translation>
        </message>
        <message>
            <source>按钮点击 -&gt; 写入 $message</source>
            <translation>Button Click -&gt; Write $message</translation>
        </message>
        <message>
            <source>数据变量：按钮已点击</source>
            <translation>Data Variable: Button Clicked</translation>
        </message>
        <message>
            <source>复制元素：%1 个</source>
            <translation>Copied %1 element(s)</translation>
        </message>
        <message>
            <source>数量限制</source>
            <translation>Quantity Limit</translation>
        </message>
        <message>
            <source>工程仅支持一个通知面板。</source>
            <translation>The project supports only one notification panel.</translation>
        </message>
        <message>
            <source>通知面板</source>
            <translation>Notification Panel</translation>
        </message>
        <message>
            <source>「%1」已存在，无需重复添加。</source>
            <translation>&quot;%1&quot; already exists; there is no need to add it again.</translation>
        </message>
        <message>
            <source>警告</source>
            <translation>Warning</translation>
        </message>
        <message>
            <source>请先创建或打开工程</source>
            <translation>Please create or open a project first</translation>
        </message>
        <message>
            <source>请先设置工程画布尺寸</source>
            <translation>Please set project canvas size first</translation>
        </message>
        <message>
            <source>提示</source>
            <translation>Info</translation>
        </message>
        <message>
            <source>没有通知面板，请先新增。</source>
            <translation>No notification panel exists. Please add one first.</translation>
        </message>
        <message>
            <source>确认删除</source>
            <translation>Confirm Delete</translation>
        </message>
        <message>
            <source>确定要删除「%1」吗？此操作可通过撤销恢复。</source>
            <translation>Delete &quot;%1&quot;? This can be undone.</translation>
        </message>
        <message>
            <source>图页属性</source>
            <translation>Screen Properties</translation>
        </message>
        <message>
            <source>图页名称：</source>
            <translation>Screen name:</translation>
        </message>
        <message>
            <source>项目级数据变量</source>
            <translation>Project-level data variable</translation>
        </message>
        <message>
            <source>网关点位：%1</source>
            <translation>Gateway point: %1</translation>
        </message>
        <message>
            <source>已绑定的网关变量</source>
            <translation>Bound Gateway Variables</translation>
        </message>
        <message>
            <source>批量导入网关变量</source>
            <translation>Batch Import Gateway Variables</translation>
        </message>
        <message>
            <source>批量删除网关变量</source>
            <translation>Batch delete gateway variables</translation>
        </message>
        <message>
            <source>变量绑定已更新：%1</source>
            <translation>Variable binding updated: %1</translation>
        </message>
        <message>
            <source>请先打开或新建一个工程。</source>
            <translation>Please open or create a project first.</translation>
        </message>
        <message>
            <source>保存工程失败：%1</source>
            <translation>Save project failed: %1</translation>
        </message>
        <message>
            <source>部署运行时失败：%1</source>
            <translation>Deploy runtime failed: %1</translation>
        </message>
        <message>
            <source>编译为 Lua 失败：%1</source>
            <translation>Compile to Lua failed: %1</translation>
        </message>
        <message>
            <source>启动编译</source>
            <translation>Start Compilation</translation>
        </message>
        <message>
            <source>当前工程尚未保存，请先保存到工程目录后再启动编译。</source>
            <translation>The current project has not been saved. Save it to the project folder before compiling.</translation>
        </message>
        <message>
            <source>编译完成，共 %1 个画面</source>
            <translation>Compilation complete, %1 screens total</translation>
        </message>
        <message>
            <source>启动仿真</source>
            <translation>Start Simulation</translation>
        </message>
        <message>
            <source>仿真器已在运行。</source>
            <translation>Simulator is already running.</translation>
        </message>
        <message>
            <source>当前工程尚未保存，请先保存到工程目录后再启动仿真。</source>
            <translation>The current project has not been saved. Save it to the project folder before starting the simulation.</translation>
        </message>
        <message>
            <source>未找到仿真器可执行文件：%1</source>
            <translation>Simulator executable not found: %1</translation>
        </message>
        <message>
            <source>输出</source>
            <translation>Output</translation>
        </message>
        <message>
            <source>错误</source>
            <translation>Error</translation>
        </message>
        <message>
            <source>仿真器已启动：%1</source>
            <translation>Simulator started: %1</translation>
        </message>
        <message>
            <source>启动参数：%0 %1 %2 %3 %4 %5</source>
            <translation>Launch parameters: %0 %1 %2 %3 %4 %5</translation>
        </message>
        <message>
            <source>无法启动仿真器：%1
%2</source>
            <translation>Cannot start the simulator: %1
%2</translation>
        </message>
        <message>
            <source>仿真器未运行</source>
            <translation>Simulator not running</translation>
        </message>
        <message>
            <source>正在停止仿真器...</source>
            <translation>Stopping simulator...</translation>
        </message>
        <message>
            <source>仿真器未响应，正在强制结束...</source>
            <translation>Simulator not responding, force terminating...</translation>
        </message>
        <message>
            <source>无法停止仿真器：%1</source>
            <translation>Cannot stop simulator: %1</translation>
        </message>
        <message>
            <source>仿真器已停止</source>
            <translation>Simulator stopped</translation>
        </message>
        <message>
            <source>仿真器%1：%2</source>
            <translation>Simulator %1: %2</translation>
        </message>
        <message>
            <source>仿真器已退出，退出码：%1，状态：%2</source>
            <translation>Simulator exited, code: %1, status: %2</translation>
        </message>
        <message>
            <source>异常退出</source>
            <translation>Abnormal exit</translation>
        </message>
        <message>
            <source>正常退出</source>
            <translation>Normal exit</translation>
        </message>
        <message>
            <source>选择样例保存目录</source>
            <translation>Choose a Folder for the Sample</translation>
        </message>
        <message>
            <source>创建样例失败</source>
            <translation>Sample Creation Failed</translation>
        </message>
        <message>
            <source>无法创建工程目录：%1</source>
            <translation>Cannot create project directory: %1</translation>
        </message>
        <message>
            <source>编译 Lua 失败：%1</source>
            <translation>Lua compilation failed: %1</translation>
        </message>
        <message>
            <source>端到端样例已创建：%1。按 F5 可预览运行。</source>
            <translation>Sample project created: %1. Press F5 to preview it.</translation>
        </message>
        <message>
            <source>是否保存当前工程的修改？</source>
            <translation>Save changes to the current project?</translation>
        </message>
        <message>
            <source>打开失败</source>
            <translation>Open Failed</translation>
        </message>
        <message>
            <source>无法打开工程：%1</source>
            <translation>Cannot open project: %1</translation>
        </message>
        <message>
            <source>新建失败</source>
            <translation>Create Failed</translation>
        </message>
        <message>
            <source>无法加载模板：%1</source>
            <translation>Unable to load template: %1</translation>
        </message>
        <message>
            <source>存储路径不存在：%1</source>
            <translation>Storage path does not exist: %1</translation>
        </message>
        <message>
            <source>目录已存在：%1</source>
            <translation>Directory already exists: %1</translation>
        </message>
        <message>
            <source>无法创建工程文件：%1</source>
            <translation>Cannot create project file: %1</translation>
        </message>
        <message>
            <source>部署运行时失败</source>
            <translation>Deploy runtime failed</translation>
        </message>
        <message>
            <source>拷贝 lua 运行时到工程目录失败：%1
仿真功能在此工程中可能不可用。</source>
            <translation>Failed to copy the Lua runtime to the project folder: %1
Simulation may not be available for this project.</translation>
        </message>
        <message>
            <source>文件不存在</source>
            <translation>File does not exist</translation>
        </message>
        <message>
            <source>工程文件已移动或删除：
%1</source>
            <translation>Project file moved or deleted:
%1</translation>
        </message>
        <message>
            <source>Light</source>
            <translation>Light</translation>
        </message>
        <message>
            <source>Dark</source>
            <translation>Dark</translation>
        </message>
        <message>
            <source>请先通过「图页管理 → 新增」添加「%1」全局控件。</source>
            <translation>Add the &quot;%1&quot; global widget first with &quot;Screen Manager → Add&quot;.</translation>
        </message>
        <message>
            <source>已有传输正在进行。</source>
            <translation>A transfer is already in progress.</translation>
        </message>
        <message>
            <source>下装</source>
            <translation>Download</translation>
        </message>
        <message>
            <source>请选择下装：</source>
            <translation>Please select the download target</translation>
        </message>
        <message>
            <source>下装前自动编译工程...</source>
            <translation>Automatically compiling project before download...</translation>
        </message>
        <message>
            <source>下装已停止：编译失败</source>
            <translation>Download stopped: compilation failed</translation>
        </message>
        <message>
            <source>工程目录下未找到 project.lua 文件！
请先编译工程。</source>
            <translation>No project.lua file found in the project folder!
Please compile the project first.</translation>
        </message>
        <message>
            <source>是否开始升级？</source>
            <translation>Do you want to start the upgrade?</translation>
        </message>
        <message>
            <source>工程目录下未找到可升级的文件，请先编译工程。</source>
            <translation>No files to upgrade were found in the project folder. Please compile the project first.</translation>
        </message>
        <message>
            <source>  ! 未找到文件夹，跳过：%1</source>
            <translation>  ! Folder not found, skipped: %1</translation>
        </message>
        <message>
            <source>  ! 未找到文件，跳过：%1</source>
            <translation>  ! File not found, skipped: %1</translation>
        </message>
        <message>
            <source>设备地址无效：%1</source>
            <translation>Invalid device address: %1</translation>
        </message>
        <message>
            <source>开始升级</source>
            <translation>Start upgrade</translation>
        </message>
        <message>
            <source>取消</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>无法创建存储路径：%1</source>
            <translation>Cannot create the storage path: %1</translation>
        </message>
        <message>
            <source>已创建存储路径：%1</source>
            <translation>Created the storage path: %1</translation>
        </message>
        <message numerus="yes">
            <source>编译完成，共 %n 个画面</source>
            <translation>
                <numerusform>Compilation finished, %n screen</numerusform>
                <numerusform>Compilation finished, %n screens</numerusform>
            </translation>
        </message>
    </context>
    <context>
        <name>ConditionValueDialog</name>
        <message>
            <source>+ Add IF</source>
            <translation>+ Add IF</translation>
        </message>
        <message>
            <source>+ Add ELSE</source>
            <translation>+ Add ELSE</translation>
        </message>
        <message>
            <source>IF</source>
            <translation>IF</translation>
        </message>
        <message>
            <source>ELSE IF</source>
            <translation>ELSE IF</translation>
        </message>
        <message>
            <source>ELSE</source>
            <translation>ELSE</translation>
        </message>
        <message>
            <source>Conditional Values</source>
            <translation>Conditional Values</translation>
        </message>
        <message>
            <source>Define IF / ELSE IF / ELSE branches. First matching condition wins.</source>
            <translation>Define IF / ELSE IF / ELSE branches. First matching condition wins.</translation>
        </message>
        <message>
            <source>Visual</source>
            <translation>Visual</translation>
        </message>
        <message>
            <source>Manual Code (Lua)</source>
            <translation>Manual Code (Lua)</translation>
        </message>
        <message>
            <source>One line per branch: condition -&gt; value
  e.value == true  -&gt;  Switch_1-NO:switch1-on
  e.value == false -&gt;  Switch_1-OFF:switch1-off
  true             -&gt;  Default Text</source>
            <translation>One line per branch: condition -&gt; value
  e.value == true  -&gt;  Switch_1-NO:switch1-on
  e.value == false -&gt;  Switch_1-OFF:switch1-off
  true             -&gt;  Default Text</translation>
        </message>
        <message>
            <source>Preview:</source>
            <translation>Preview:</translation>
        </message>
        <message>
            <source>Remove branch</source>
            <translation>Remove branch</translation>
        </message>
        <message>
            <source>When</source>
            <translation>When</translation>
        </message>
        <message>
            <source>value</source>
            <translation>value</translation>
        </message>
        <message>
            <source>(always matches)</source>
            <translation>(always matches)</translation>
        </message>
        <message>
            <source>output value</source>
            <translation>output value</translation>
        </message>
        <message>
            <source>An IF or ELSE IF branch needs a condition; as written it would be read as ELSE.</source>
            <translation>An IF or ELSE IF branch needs a condition; as written it would be read as ELSE.</translation>
        </message>
    </context>
    <context>
        <name>fenribbon::ui::RibbonBarWidget</name>
        <message>
            <source>自定义快速访问工具栏</source>
            <translation>Customize Quick Access Toolbar</translation>
        </message>
        <message>
            <source>折叠功能区</source>
            <translation>Collapse Ribbon</translation>
        </message>
        <message>
            <source>展开功能区</source>
            <translation>Expand Ribbon</translation>
        </message>
    </context>
    <context>
        <name>fenribbon::ui::RibbonPage</name>
        <message>
            <source>更多</source>
            <translation>More</translation>
        </message>
    </context>
    <context>
        <name>fenribbon::ui::RibbonCustomizePopup</name>
        <message>
            <source>自定义快速访问工具栏</source>
            <translation>Customize Quick Access Toolbar</translation>
        </message>
        <message>
            <source>其他命令</source>
            <translation>More Commands</translation>
        </message>
        <message>
            <source>在功能区下方显示</source>
            <translation>Show Below the Ribbon</translation>
        </message>
        <message>
            <source>最小化功能区</source>
            <translation>Minimize the Ribbon</translation>
        </message>
    </context>
    <context>
        <name>AdsorbConfigDialog</name>
        <message>
            <source>吸附对齐设置</source>
            <translation>Snap Alignment Settings</translation>
        </message>
        <message>
            <source>预设方案</source>
            <translation>Presets</translation>
        </message>
        <message>
            <source>均衡（默认）</source>
            <translation>Balanced (Default)</translation>
        </message>
        <message>
            <source>工业精度</source>
            <translation>Industrial Precision</translation>
        </message>
        <message>
            <source>宽松</source>
            <translation>Loose</translation>
        </message>
        <message>
            <source>自定义</source>
            <translation>Custom</translation>
        </message>
        <message>
            <source>选择预设:</source>
            <translation>Select Preset:</translation>
        </message>
        <message>
            <source>启用吸附类型</source>
            <translation>Enable Snap Types</translation>
        </message>
        <message>
            <source>网格吸附</source>
            <translation>Snap to Grid</translation>
        </message>
        <message>
            <source>对象吸附（边对齐 + 中心对齐）</source>
            <translation>Snap to Objects (Edge + Center)</translation>
        </message>
        <message>
            <source>连接线端点吸附</source>
            <translation>Snap to Connector Endpoints</translation>
        </message>
        <message>
            <source>动态辅助参考线</source>
            <translation>Dynamic Guide Lines</translation>
        </message>
        <message>
            <source>多图等间距吸附</source>
            <translation>Multi-Object Equal Spacing Snap</translation>
        </message>
        <message>
            <source>距离阈值（像素）</source>
            <translation>Distance Threshold (px)</translation>
        </message>
        <message>
            <source>网格步长:</source>
            <translation>Grid Step:</translation>
        </message>
        <message>
            <source>网格触发阈值:</source>
            <translation>Grid Trigger Threshold:</translation>
        </message>
        <message>
            <source>边吸附阈值:</source>
            <translation>Edge Snap Threshold:</translation>
        </message>
        <message>
            <source>中心吸附阈值:</source>
            <translation>Center Snap Threshold:</translation>
        </message>
        <message>
            <source>连接线吸附阈值:</source>
            <translation>Connector Snap Threshold:</translation>
        </message>
        <message>
            <source>等间距容差:</source>
            <translation>Equal Spacing Tolerance:</translation>
        </message>
        <message>
            <source>显示辅助参考线</source>
            <translation>Show Guide Lines</translation>
        </message>
        <message>
            <source>优先级策略</source>
            <translation>Priority Strategy</translation>
        </message>
        <message>
            <source>仅网格吸附</source>
            <translation>Grid Only</translation>
        </message>
        <message>
            <source>对象优先于网格</source>
            <translation>Objects Priority over Grid</translation>
        </message>
        <message>
            <source>均衡模式</source>
            <translation>Balanced</translation>
        </message>
        <message>
            <source>中心吸附优先</source>
            <translation>Center Snap Priority</translation>
        </message>
        <message>
            <source>策略:</source>
            <translation>Strategy:</translation>
        </message>
        <message>
            <source>确定</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>取消</source>
            <translation>Cancel</translation>
        </message>
    </context>
    <context>
        <name>CanvasScene</name>
        <message>
            <source>名称不能为空，保留原名：%1</source>
            <translation>A name cannot be empty; kept: %1</translation>
        </message>
        <message>
            <source>名称「%1」已被占用，改为：%2</source>
            <translation>The name %1 is taken; renamed to: %2</translation>
        </message>
        <message>
            <source>修改属性 %1.%2</source>
            <translation>Change property %1.%2</translation>
        </message>
        <message>
            <source>重命名 %1 -&gt; %2</source>
            <translation>Rename %1 -&gt; %2</translation>
        </message>
        <message>
            <source>修改画布背景颜色</source>
            <translation>Change canvas background color</translation>
        </message>
        <message>
            <source>修改画布大小</source>
            <translation>Resize canvas</translation>
        </message>
        <message>
            <source>修改滑动切换 %1</source>
            <translation>Change swipe target %1</translation>
        </message>
        <message>
            <source>修改通知面板 %1</source>
            <translation>Change notification panel %1</translation>
        </message>
        <message>
            <source>复制</source>
            <translation>Copy</translation>
        </message>
        <message>
            <source>粘贴</source>
            <translation>Paste</translation>
        </message>
        <message>
            <source>剪切</source>
            <translation>Cut</translation>
        </message>
        <message>
            <source>删除</source>
            <translation>Delete</translation>
        </message>
        <message>
            <source>上移</source>
            <translation>Move Up</translation>
        </message>
        <message>
            <source>下移</source>
            <translation>Move Down</translation>
        </message>
        <message>
            <source>置顶</source>
            <translation>Bring to Front</translation>
        </message>
        <message>
            <source>置底</source>
            <translation>Send to Back</translation>
        </message>
        <message>
            <source>组合</source>
            <translation>Group</translation>
        </message>
        <message>
            <source>取消组合</source>
            <translation>Ungroup</translation>
        </message>
        <message>
            <source>动作绑定</source>
            <translation>Action Binding</translation>
        </message>
        <message>
            <source>变量绑定</source>
            <translation>Variable Binding</translation>
        </message>
        <message>
            <source>调整层级：%1，影响 %2 个元素</source>
            <translation>Reorder: %1, affected  %2 element(s)</translation>
        </message>
        <message>
            <source>左对齐 %1 个元素</source>
            <translation>Align left %1 element(s)</translation>
        </message>
        <message>
            <source>右对齐 %1 个元素</source>
            <translation>Align right %1 element(s)</translation>
        </message>
        <message>
            <source>顶部对齐 %1 个元素</source>
            <translation>Align top %1 element(s)</translation>
        </message>
        <message>
            <source>底部对齐 %1 个元素</source>
            <translation>Align bottom %1 element(s)</translation>
        </message>
        <message>
            <source>垂直居中对齐 %1 个元素</source>
            <translation>Align vertical center %1 element(s)</translation>
        </message>
        <message>
            <source>水平居中对齐 %1 个元素</source>
            <translation>Align horizontal center %1 element(s)</translation>
        </message>
        <message>
            <source>水平等距 %1 个元素</source>
            <translation>Distribute horizontally  %1 element(s)</translation>
        </message>
        <message>
            <source>垂直等距 %1 个元素</source>
            <translation>Distribute vertically  %1 element(s)</translation>
        </message>
        <message>
            <source>全局控件已存在：%1</source>
            <translation>Global widget already exists: %1</translation>
        </message>
        <message>
            <source>跳过不支持的控件类型：%1</source>
            <translation>Skipping unsupported widget type: %1</translation>
        </message>
        <message>
            <source>组合失败：请选择同一组合层级下的元素</source>
            <translation>Group failed: select elements at the same group level</translation>
        </message>
        <message>
            <source>组合元素：%1 个 -&gt; %2</source>
            <translation>Grouped elements: %1 -&gt; %2</translation>
        </message>
        <message>
            <source>取消组合：%1 个组合</source>
            <translation>Ungrouped: %1 group(s)</translation>
        </message>
        <message>
            <source>组合 %1 个元素</source>
            <translation>Group %1 element(s)</translation>
        </message>
        <message>
            <source>取消组合 %1 个组合</source>
            <translation>Ungroup %1 group(s)</translation>
        </message>
        <message>
            <source>不能删除页面的根控件：%1</source>
            <translation>A screen's base widget cannot be deleted: %1</translation>
        </message>
        <message>
            <source>从上方「控件」页拖拽控件到此处开始设计</source>
            <translation>Drag widgets from the Widgets page above to start designing</translation>
        </message>
        <message>
            <source>添加元素：%1 (%2)，位置 %3,%4，大小 %5x%6</source>
            <translation>Added element: %1 (%2), position %3,%4, size %5x%6</translation>
        </message>
        <message>
            <source>删除元素：%1 (%2)</source>
            <translation>Deleted element: %1 (%2)</translation>
        </message>
        <message>
            <source>修改事件：下拉屏</source>
            <translation>Changed events: Notification Panel</translation>
        </message>
        <message>
            <source>修改事件：%1</source>
            <translation>Changed events: %1</translation>
        </message>
        <message>
            <source>移动元素：%1，%2,%3 -&gt; %4,%5</source>
            <translation>Moved element: %1, %2,%3 -&gt; %4,%5</translation>
        </message>
        <message>
            <source>调整元素：%1，%2,%3 %4x%5 -&gt; %6,%7 %8x%9</source>
            <translation>Resized element: %1, %2,%3 %4x%5 -&gt; %6,%7 %8x%9</translation>
        </message>
        <message>
            <source>属性 %1.%2 需要数值，未采用：%3</source>
            <translation>Property %1.%2 needs a number, not applied: %3</translation>
        </message>
        <message>
            <source>修改属性：%1.%2，%3 -&gt; %4</source>
            <translation>Property: %1.%2, %3 -&gt; %4</translation>
        </message>
        <message>
            <source>修改元素名称：%1 -&gt; %2</source>
            <translation>Renamed element: %1 -&gt; %2</translation>
        </message>
        <message>
            <source>修改画布背景颜色：%1 -&gt; %2</source>
            <translation>Canvas background color: %1 -&gt; %2</translation>
        </message>
        <message>
            <source>修改画布大小：%1x%2 -&gt; %3x%4</source>
            <translation>Canvas resized: %1x%2 -&gt; %3x%4</translation>
        </message>
    </context>
    <context>
        <name>ProjectTreeDock</name>
        <message>
            <source>工程树</source>
            <translation>Project Tree</translation>
        </message>
        <message>
            <source>搜索…</source>
            <translation>Search...</translation>
        </message>
        <message>
            <source>普通图页</source>
            <translation>Normal Screen</translation>
        </message>
        <message>
            <source>下拉屏</source>
            <translation>Notification Panel</translation>
        </message>
        <message>
            <source>全局控件</source>
            <translation>Global Widgets</translation>
        </message>
        <message>
            <source>数据变量</source>
            <translation>Data Variables</translation>
        </message>
        <message>
            <source>未命名图页</source>
            <translation>Unnamed Screen</translation>
        </message>
        <message>
            <source>右键此处新增变量</source>
            <translation>Right-click here to add a variable</translation>
        </message>
        <message>
            <source>%1 个图页 / %2 个控件 / %3 个变量</source>
            <translation>%1 Screen / %2 Widget / %3 Variable</translation>
        </message>
        <message>
            <source>未激活图页</source>
            <translation>Inactive Screen</translation>
        </message>
        <message>
            <source>当前值</source>
            <translation>Current Value</translation>
        </message>
        <message>
            <source>外部点位</source>
            <translation>External Points</translation>
        </message>
        <message>
            <source>编辑变量值</source>
            <translation>Edit Variable Value</translation>
        </message>
        <message>
            <source>%1 的初始值</source>
            <translation>Initial value of %1</translation>
        </message>
        <message>
            <source>动作绑定</source>
            <translation>Action Binding</translation>
        </message>
        <message>
            <source>变量绑定</source>
            <translation>Variable Binding</translation>
        </message>
        <message>
            <source>新增数据变量</source>
            <translation>Add Data Variable</translation>
        </message>
        <message>
            <source>批量导入网关变量</source>
            <translation>Batch Import Gateway Variables</translation>
        </message>
        <message>
            <source>删除数据变量</source>
            <translation>Delete Data Variables</translation>
        </message>
        <message>
            <source>每行一个点位，可写为：点位ID[,变量名[,类型]]</source>
            <translation>One point per line, written as: point ID[,variable name[,type]]</translation>
        </message>
        <message numerus="yes">
            <source>%n 个图页</source>
            <translation>
                <numerusform>%n screen</numerusform>
                <numerusform>%n screens</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%n 个控件</source>
            <translation>
                <numerusform>%n widget</numerusform>
                <numerusform>%n widgets</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%n 个变量</source>
            <translation>
                <numerusform>%n variable</numerusform>
                <numerusform>%n variables</numerusform>
            </translation>
        </message>
    </context>
    <context>
        <name>QObject</name>
        <message>
            <source>目标文件夹中已有不同的同名文件：%1</source>
            <translation>The target folder already holds a different file of the same name: %1</translation>
        </message>
        <message>
            <source>无法创建文件夹：%1</source>
            <translation>Cannot create folder: %1</translation>
        </message>
        <message>
            <source>无法复制 %1：%2</source>
            <translation>Cannot copy %1: %2</translation>
        </message>
        <message>
            <source>系统变量</source>
            <translation>System Variables</translation>
        </message>
        <message>
            <source>工程已绑定的网关变量</source>
            <translation>Gateway Variables</translation>
        </message>
        <message>
            <source>用户变量</source>
            <translation>User Variables</translation>
        </message>
        <message>
            <source>  [内置]</source>
            <translation>  [Built-in]</translation>
        </message>
        <message>
            <source>设置值</source>
            <translation>Set Value</translation>
        </message>
        <message>
            <source>轮转值</source>
            <translation>Cycle Value</translation>
        </message>
        <message>
            <source>递增</source>
            <translation>Increment</translation>
        </message>
        <message>
            <source>递减</source>
            <translation>Decrement</translation>
        </message>
        <message>
            <source>切换</source>
            <translation>Toggle</translation>
        </message>
        <message>
            <source>设为 true</source>
            <translation>Set to true</translation>
        </message>
        <message>
            <source>设为 false</source>
            <translation>Set to false</translation>
        </message>
        <message>
            <source>追加文本</source>
            <translation>Append Text</translation>
        </message>
        <message>
            <source>清空</source>
            <translation>Clear</translation>
        </message>
        <message>
            <source>重置</source>
            <translation>Reset</translation>
        </message>
        <message>
            <source>修改事件绑定</source>
            <translation>Modify Event Binding</translation>
        </message>
    </context>
    <context>
        <name>GatewayPointDock</name>
        <message>
            <source>网关点位</source>
            <translation>Gateway Points</translation>
        </message>
        <message>
            <source>服务器</source>
            <translation>Server</translation>
        </message>
        <message>
            <source>点表路径</source>
            <translation>Point Table Path</translation>
        </message>
        <message>
            <source>Token</source>
            <translation>Token</translation>
        </message>
        <message>
            <source>例如 http://127.0.0.1:8080</source>
            <translation>e.g. http://127.0.0.1:8080</translation>
        </message>
        <message>
            <source>可选，仅本次连接使用</source>
            <translation>Optional, for this connection only</translation>
        </message>
        <message>
            <source>连接网关</source>
            <translation>Connect Gateway</translation>
        </message>
        <message>
            <source>导入选中</source>
            <translation>Import Selected</translation>
        </message>
        <message>
            <source>导入搜索结果</source>
            <translation>Import Search Results</translation>
        </message>
        <message>
            <source>搜索点位名称、描述或 ID</source>
            <translation>Search point name, description or ID</translation>
        </message>
        <message>
            <source>未连接</source>
            <translation>Disconnected</translation>
        </message>
        <message>
            <source>连接中...</source>
            <translation>Connecting...</translation>
        </message>
        <message>
            <source>服务器地址无效</source>
            <translation>Invalid server address</translation>
        </message>
        <message>
            <source>正在连接：%1</source>
            <translation>Connecting: %1</translation>
        </message>
        <message>
            <source>连接失败：%1</source>
            <translation>Connection failed: %1</translation>
        </message>
        <message>
            <source>点表 JSON 解析失败：%1</source>
            <translation>Point table JSON parse failed: %1</translation>
        </message>
        <message>
            <source>顶层不是 JSON 对象</source>
            <translation>the top level is not a JSON object</translation>
        </message>
        <message>
            <source>点表加载完成：%1 个点位</source>
            <translation>Point table loaded: %1 points</translation>
        </message>
        <message>
            <source>网关点位：%1</source>
            <translation>Gateway Point: %1</translation>
        </message>
        <message>
            <source>未命名节点</source>
            <translation>Unnamed Node</translation>
        </message>
        <message>
            <source>📡 网关变量</source>
            <translation>📡 Gateway Variables</translation>
        </message>
        <message>
            <source>请先选择需要导入的点位</source>
            <translation>Please select points to import first</translation>
        </message>
        <message>
            <source>已提交选中点位导入</source>
            <translation>Selected point import submitted</translation>
        </message>
        <message>
            <source>当前没有可导入的点位</source>
            <translation>No points available for import</translation>
        </message>
        <message>
            <source>已提交当前搜索结果导入</source>
            <translation>Current search result import submitted</translation>
        </message>
        <message>
            <source>服务器地址无效：%1</source>
            <translation>Invalid server address: %1</translation>
        </message>
        <message>
            <source>超时（%1 ms 内无应答）</source>
            <translation>timed out (no answer within %1 ms)</translation>
        </message>
        <message>
            <source>HTTP %1 %2</source>
            <translation>HTTP %1 %2</translation>
        </message>
        <message>
            <source>连接失败：%1 — %2</source>
            <translation>Connection failed: %1 — %2</translation>
        </message>
    </context>
    <context>
        <name>VariableSelectDialog</name>
        <message>
            <source>选择网络变量</source>
            <translation>Select Network Variable</translation>
        </message>
        <message>
            <source>搜索变量名或描述...</source>
            <translation>Search variable name or description...</translation>
        </message>
        <message>
            <source>搜索</source>
            <translation>Search</translation>
        </message>
        <message>
            <source>确定</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>取消</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>数值</source>
            <translation>Number</translation>
        </message>
        <message>
            <source>字符串</source>
            <translation>String</translation>
        </message>
        <message>
            <source>布尔</source>
            <translation>Boolean</translation>
        </message>
        <message>
            <source>列表</source>
            <translation>List</translation>
        </message>
        <message>
            <source>已绑定的网关变量</source>
            <translation>Bound Gateway Variables</translation>
        </message>
        <message>
            <source>📡 网关变量</source>
            <translation>📡 Gateway Variables</translation>
        </message>
        <message>
            <source>⚙ 系统内置</source>
            <translation>⚙ System Built-in</translation>
        </message>
        <message>
            <source>👤 用户变量</source>
            <translation>👤 User Variables</translation>
        </message>
        <message>
            <source>共 %1 个变量，%2 个分组</source>
            <translation>%1 variable(s), %2 group(s) total</translation>
        </message>
        <message>
            <source>搜索 "%1"：找到 %2 个结果</source>
            <translation>Search "%1": %2 result(s) found</translation>
        </message>
        <message>
            <source>批量删除选中的网关变量（%1 个）</source>
            <translation>Batch delete selected gateway variables (%1)</translation>
        </message>
        <message>
            <source>确认删除</source>
            <translation>Confirm Delete</translation>
        </message>
        <message>
            <source>确定删除选中的 %1 个网关变量吗？
%2</source>
            <translation>Delete the %1 selected gateway variable(s)?
%2</translation>
        </message>
    </context>
    <context>
        <name>VariableBindingDialog</name>
        <message>
            <source>变量绑定</source>
            <translation>Variable Binding</translation>
        </message>
        <message>
            <source>控件：%1</source>
            <translation>Widget: %1</translation>
        </message>
        <message>
            <source>为控件的可绑定属性设置数据变量。</source>
            <translation>Set data variables for the widget's bindable properties.</translation>
        </message>
        <message>
            <source>应用</source>
            <translation>Apply</translation>
        </message>
        <message>
            <source>取消</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>解绑</source>
            <translation>Unbind</translation>
        </message>
        <message>
            <source>（该控件无可绑定属性）</source>
            <translation>(This widget has no bindable properties)</translation>
        </message>
        <message>
            <source>（未绑定）</source>
            <translation>(Unbound)</translation>
        </message>
        <message>
            <source>🔗 绑定</source>
            <translation>🔗 Bind</translation>
        </message>
        <message>
            <source>已绑定：%1</source>
            <translation>Bound: %1</translation>
        </message>
        <message>
            <source>变量 %1 不存在，请重新选择</source>
            <translation>Variable %1 does not exist, please reselect</translation>
        </message>
        <message>
            <source>更改</source>
            <translation>Change</translation>
        </message>
    </context>
    <context>
        <name>NewVariableDialog</name>
        <message>
            <source>范围：</source>
            <translation>Range:</translation>
        </message>
        <message>
            <source>新建数据变量</source>
            <translation>New Data Variable</translation>
        </message>
        <message>
            <source>数字</source>
            <translation>Number</translation>
        </message>
        <message>
            <source>字符串</source>
            <translation>String</translation>
        </message>
        <message>
            <source>布尔</source>
            <translation>Boolean</translation>
        </message>
        <message>
            <source>列表</source>
            <translation>List</translation>
        </message>
        <message>
            <source>输入初始文本…</source>
            <translation>Enter initial text...</translation>
        </message>
        <message>
            <source>false</source>
            <translation>false</translation>
        </message>
        <message>
            <source>true</source>
            <translation>true</translation>
        </message>
        <message>
            <source>用逗号分隔列表项，例如 a,b,c</source>
            <translation>Separate list items with commas, e.g. a,b,c</translation>
        </message>
        <message>
            <source>变量名：</source>
            <translation>Variable Name:</translation>
        </message>
        <message>
            <source>类型：</source>
            <translation>Type:</translation>
        </message>
        <message>
            <source>初始值：</source>
            <translation>Initial Value:</translation>
        </message>
        <message>
            <source>例如 $speed、$value</source>
            <translation>e.g. $speed, $value</translation>
        </message>
        <message>
            <source>取消</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>确定</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>变量名不能为空</source>
            <translation>Variable name cannot be empty</translation>
        </message>
        <message>
            <source>变量名不能包含“.”</source>
            <translation>Variable name cannot contain '.'</translation>
        </message>
    </context>
    <context>
        <name>PropertyPanelDock</name>
        <message>
            <source>交换宽高</source>
            <translation>Swap width and height</translation>
        </message>
        <message>
            <source>id</source>
            <translation>ID</translation>
        </message>
        <message>
            <source>type</source>
            <translation>Type</translation>
        </message>
        <message>
            <source>render_mode</source>
            <translation>Render mode</translation>
        </message>
        <message>
            <source>category</source>
            <translation>Category</translation>
        </message>
        <message>
            <source>description</source>
            <translation>Description</translation>
        </message>
        <message>
            <source>schema_version</source>
            <translation>Schema version</translation>
        </message>
        <message>
            <source>version</source>
            <translation>Version</translation>
        </message>
        <message>
            <source>visible</source>
            <translation>Visible</translation>
        </message>
        <message>
            <source>name</source>
            <translation>Name</translation>
        </message>
        <message>
            <source>width</source>
            <translation>Width</translation>
        </message>
        <message>
            <source>height</source>
            <translation>Height</translation>
        </message>
        <message>
            <source>user_permissions.json 中没有用户组。</source>
            <translation>user_permissions.json has no user groups.</translation>
        </message>
        <message>
            <source>user_permissions.json 格式错误。</source>
            <translation>user_permissions.json is malformed.</translation>
        </message>
        <message>
            <source>下拉屏</source>
            <translation>Notification Panel</translation>
        </message>
        <message>
            <source>下拉屏根控件缺失</source>
            <translation>The notification panel's base widget is missing</translation>
        </message>
        <message>
            <source>不设置</source>
            <translation>Not set</translation>
        </message>
        <message>
            <source>交换宽度和高度</source>
            <translation>Swap Width and Height</translation>
        </message>
        <message>
            <source>仅用于组态编辑，不导出为 LVGL 控件</source>
            <translation>For editing only; not exported as an LVGL widget</translation>
        </message>
        <message>
            <source>从用户权限文件中选择用户组</source>
            <translation>Select user group from permission file</translation>
        </message>
        <message>
            <source>从磁盘选择图片文件并复制到工程 image 目录</source>
            <translation>Select an image file from disk and copy to project image directory</translation>
        </message>
        <message>
            <source>从磁盘选择字体文件并复制到工程 fonts 目录</source>
            <translation>Select a font file from disk and copy to project fonts directory</translation>
        </message>
        <message>
            <source>例如: admin, operator, guest</source>
            <translation>e.g. admin, operator, guest</translation>
        </message>
        <message>
            <source>其它</source>
            <translation>Other</translation>
        </message>
        <message>
            <source>删除选中的帧</source>
            <translation>delete Selected Frames</translation>
        </message>
        <message>
            <source>动画</source>
            <translation>Animation</translation>
        </message>
        <message>
            <source>动画时长</source>
            <translation>Animation Duration</translation>
        </message>
        <message>
            <source>取消</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>向上滑动</source>
            <translation>Gesture Top</translation>
        </message>
        <message>
            <source>向下滑动</source>
            <translation>Gesture Bottom</translation>
        </message>
        <message>
            <source>向右滑动</source>
            <translation>Gesture Right</translation>
        </message>
        <message>
            <source>向左滑动</source>
            <translation>Gesture Left</translation>
        </message>
        <message>
            <source>图片文件 (*.png *.bmp *.jpg *.jpeg *.gif *.svg *.webp);;所有文件 (*.*)</source>
            <translation>Image Files (*.png *.bmp *.jpg *.jpeg *.gif *.svg *.webp);;All Files (*.*)</translation>
        </message>
        <message>
            <source>图片文件 (*.png *.bmp *.jpg *.jpeg *.webp);;所有文件 (*.*)</source>
            <translation>Image Files (*.png *.bmp *.jpg *.jpeg *.webp);;All Files (*.*)</translation>
        </message>
        <message>
            <source>图片文件</source>
            <translation>Image Files</translation>
        </message>
        <message>
            <source>圆角半径</source>
            <translation>Corner Radius</translation>
        </message>
        <message>
            <source>基本信息</source>
            <translation>Basic Information</translation>
        </message>
        <message>
            <source>外观</source>
            <translation>Appearance</translation>
        </message>
        <message>
            <source>字体文件 (*.ttf *.otf *.bin);;所有文件 (*.*)</source>
            <translation>Font Files (*.ttf *.otf *.bin);;All Files (*.*)</translation>
        </message>
        <message>
            <source>字体文件</source>
            <translation>Font File</translation>
        </message>
        <message>
            <source>字体文件不存在：%1</source>
            <translation>Font file does not exist: %1</translation>
        </message>
        <message>
            <source>宽度</source>
            <translation>Width</translation>
        </message>
        <message>
            <source>对象</source>
            <translation>Object</translation>
        </message>
        <message>
            <source>尺寸</source>
            <translation>Size</translation>
        </message>
        <message>
            <source>属性</source>
            <translation>Properties</translation>
        </message>
        <message>
            <source>工程默认字体</source>
            <translation>Project Default Font</translation>
        </message>
        <message>
            <source>手势唤醒</source>
            <translation>Gesture Wake</translation>
        </message>
        <message>
            <source>手势阈值</source>
            <translation>Gesture Threshold</translation>
        </message>
        <message>
            <source>把手</source>
            <translation>Handle</translation>
        </message>
        <message>
            <source>把手宽度</source>
            <translation>Handle Width</translation>
        </message>
        <message>
            <source>把手颜色</source>
            <translation>Handle Color</translation>
        </message>
        <message>
            <source>把手高度</source>
            <translation>Handle Height</translation>
        </message>
        <message>
            <source>折叠/展开属性面板</source>
            <translation>Collapse/Expand Property Panel</translation>
        </message>
        <message>
            <source>提示</source>
            <translation>Info</translation>
        </message>
        <message>
            <source>无可用变量</source>
            <translation>No variables available</translation>
        </message>
        <message>
            <source>无法创建字体目录：%1</source>
            <translation>Cannot create font directory: %1</translation>
        </message>
        <message>
            <source>无法拷贝字体文件到：%1</source>
            <translation>Cannot copy font file to: %1</translation>
        </message>
        <message>
            <source>显示把手</source>
            <translation>Show Handle</translation>
        </message>
        <message>
            <source>未找到用户权限文件：
%1

请先在用户权限管理中配置用户组。</source>
            <translation>User permission file not found:
%1

Please configure user groups in user permission management first.</translation>
        </message>
        <message>
            <source>浏览...</source>
            <translation>Browse...</translation>
        </message>
        <message>
            <source>添加</source>
            <translation>Add</translation>
        </message>
        <message>
            <source>画布</source>
            <translation>Canvas</translation>
        </message>
        <message>
            <source>确定</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>类型</source>
            <translation>Type</translation>
        </message>
        <message>
            <source>组合</source>
            <translation>Group</translation>
        </message>
        <message>
            <source>背景不透明度</source>
            <translation>Background Opacity</translation>
        </message>
        <message>
            <source>背景色</source>
            <translation>Background Color</translation>
        </message>
        <message>
            <source>背景颜色</source>
            <translation>Background Color</translation>
        </message>
        <message>
            <source>行为</source>
            <translation>Behavior</translation>
        </message>
        <message>
            <source>解析失败</source>
            <translation>Parse Failed</translation>
        </message>
        <message>
            <source>说明</source>
            <translation>Note</translation>
        </message>
        <message>
            <source>请先保存工程后再导入图片。</source>
            <translation>please save the project before importing images.</translation>
        </message>
        <message>
            <source>请先保存工程后再导入字体文件</source>
            <translation>Please save the project before importing font files</translation>
        </message>
        <message>
            <source>请先保存工程后再导入字体文件。</source>
            <translation>Please save the project before importing font files.</translation>
        </message>
        <message>
            <source>请先保存工程后再选择权限组。</source>
            <translation>Please save the project before selecting a permission group.</translation>
        </message>
        <message>
            <source>边框宽度</source>
            <translation>Border Width</translation>
        </message>
        <message>
            <source>边框色</source>
            <translation>Border Color</translation>
        </message>
        <message>
            <source>选择动画帧</source>
            <translation>select Animation Frame</translation>
        </message>
        <message>
            <source>选择图片</source>
            <translation>Select Image</translation>
        </message>
        <message>
            <source>选择字体</source>
            <translation>Select Font</translation>
        </message>
        <message>
            <source>选择权限组</source>
            <translation>Select Permission Group</translation>
        </message>
        <message>
            <source>选择画布背景色</source>
            <translation>Select Canvas Background Color</translation>
        </message>
        <message>
            <source>选择颜色</source>
            <translation>Select Color</translation>
        </message>
        <message>
            <source>页面滑动切换</source>
            <translation>Gesture</translation>
        </message>
        <message>
            <source>高度</source>
            <translation>Height</translation>
        </message>
        <message>
            <source>默认可见</source>
            <translation>Default Visible</translation>
        </message>
        <message>
            <source>高级</source>
            <translation>Advanced</translation>
        </message>
        <message>
            <source>（该组件没有可编辑属性）</source>
            <translation>(This widget has no editable properties)</translation>
        </message>
        <message>
            <source>（请选择单个控件，或点击空白处编辑画布）</source>
            <translation>(Select a single widget, or click empty space to edit the canvas)</translation>
        </message>
        <message>
            <source>请先保存工程（Ctrl+S），系统将自动创建 image 目录以存放图片资源。

保存后再次点击"浏览..."即可选择图片。</source>
            <translation>Please save the project first (Ctrl+S). The image directory will be created for image resources.

After saving, click "Browse..." again to select an image.</translation>
        </message>
        <message>
            <source>当前工程尚未导入任何网络变量，且网关未连接。
请先通过"网关点位"面板连接网关，或在"工程树"导入变量。</source>
            <translation>The project has no network variables and the gateway is not connected.
Connect the gateway in the "Gateway Points" panel first, or import variables in the "Project Tree".</translation>
        </message>
        <message>
            <source>Bind to network variable</source>
            <translation>Bind to network variable</translation>
        </message>
        <message>
            <source>Unbind variable</source>
            <translation>Unbind variable</translation>
        </message>
        <message>
            <source>位置和尺寸</source>
            <translation>Position and Size</translation>
        </message>
        <message>
            <source>X</source>
            <translation>X</translation>
        </message>
        <message>
            <source>Y</source>
            <translation>Y</translation>
        </message>
    </context>
    <context>
        <name>ScreenManagerDock</name>
        <message>
            <source>图页管理</source>
            <translation>Screen Manager</translation>
        </message>
        <message>
            <source>新增</source>
            <translation>Add</translation>
        </message>
        <message>
            <source>复制</source>
            <translation>Copy</translation>
        </message>
        <message>
            <source>删除</source>
            <translation>Delete</translation>
        </message>
        <message>
            <source>普通图页</source>
            <translation>Normal Screen</translation>
        </message>
        <message>
            <source>通知面板</source>
            <translation>Notification Panel</translation>
        </message>
        <message>
            <source>状态栏</source>
            <translation>Status Bar</translation>
        </message>
        <message>
            <source>全局控件</source>
            <translation>Global Widgets</translation>
        </message>
        <message>
            <source>重命名</source>
            <translation>Rename</translation>
        </message>
        <message>
            <source>名称：</source>
            <translation>Name:</translation>
        </message>
        <message>
            <source>提示</source>
            <translation>Info</translation>
        </message>
        <message>
            <source>错误</source>
            <translation>Error</translation>
        </message>
        <message>
            <source>请先在列表中选择一个图页</source>
            <translation>Please select a screen from the list first</translation>
        </message>
        <message>
            <source>全局控件不支持复制。</source>
            <translation>Global widgets do not support copying.</translation>
        </message>
        <message>
            <source>通知面板为单实例，不支持复制。</source>
            <translation>The notification panel is a single instance and does not support copying.</translation>
        </message>
        <message>
            <source>状态栏不支持复制。</source>
            <translation>The status bar does not support copying.</translation>
        </message>
        <message>
            <source>选中的图页数据无效，请刷新列表后重试</source>
            <translation>Selected screen data is invalid. Please refresh the list and try again.</translation>
        </message>
        <message>
            <source>全局控件请通过菜单「编辑 → 删除全局控件」操作。</source>
            <translation>Delete global widgets with the menu "Edit → Delete Global Widget".</translation>
        </message>
        <message>
            <source>至少保留一个普通图页，无法删除。</source>
            <translation>At least one normal screen must be kept. Cannot delete.</translation>
        </message>
        <message>
            <source>确认删除</source>
            <translation>Confirm Delete</translation>
        </message>
        <message>
            <source>确定要删除「%1」吗？此操作可通过撤销恢复。</source>
            <translation>Delete "%1"? This can be undone.</translation>
        </message>
    </context>
    <context>
        <name>EventBindingDock</name>
        <message>
            <source>%1 没有范围（最小值等于最大值），不设上下限</source>
            <translation>%1 has no range (minimum equals maximum): no limit</translation>
        </message>
        <message>
            <source>递增到 %1 的最大值 %2 为止</source>
            <translation>Counts up to the maximum of %1, %2</translation>
        </message>
        <message>
            <source>递减到 %1 的最小值 %2 为止</source>
            <translation>Counts down to the minimum of %1, %2</translation>
        </message>
        <message>
            <source>事件绑定</source>
            <translation>Event Binding</translation>
        </message>
        <message>
            <source>选择颜色</source>
            <translation>Select Color</translation>
        </message>
        <message>
            <source>组合</source>
            <translation>Group</translation>
        </message>
        <message>
            <source>如: en,zh_CN</source>
            <translation>e.g. en,zh_CN</translation>
        </message>
        <message>
            <source>步长值</source>
            <translation>Step Value</translation>
        </message>
        <message>
            <source>（无需填写）</source>
            <translation>(leave blank)</translation>
        </message>
        <message>
            <source>输入值...</source>
            <translation>Enter value...</translation>
        </message>
        <message>
            <source>在画布上选中一个控件以配置事件绑定</source>
            <translation>Select a widget on canvas to configure event bindings</translation>
        </message>
        <message>
            <source>添加触发事件</source>
            <translation>Add Trigger Event</translation>
        </message>
        <message>
            <source>添加事件</source>
            <translation>Add Event</translation>
        </message>
        <message>
            <source>继续添加目标控件/变量</source>
            <translation>Add More Targets</translation>
        </message>
        <message>
            <source>添加更多目标</source>
            <translation>Add More Targets</translation>
        </message>
        <message>
            <source>删除此事件</source>
            <translation>Delete this event</translation>
        </message>
        <message>
            <source>选择目标控件/变量</source>
            <translation>Select Target Widget/Variable</translation>
        </message>
        <message>
            <source>选择目标</source>
            <translation>Select Target</translation>
        </message>
        <message>
            <source>删除事件</source>
            <translation>Delete Event</translation>
        </message>
        <message>
            <source>为此目标选择要控制的属性</source>
            <translation>Select Properties to Control</translation>
        </message>
        <message>
            <source>选择属性</source>
            <translation>Select Property</translation>
        </message>
        <message>
            <source>添加更多属性</source>
            <translation>Add More Properties</translation>
        </message>
        <message>
            <source>删除此目标</source>
            <translation>Delete this target</translation>
        </message>
        <message>
            <source>设置执行条件（可选）</source>
            <translation>Set Execution Condition (optional)</translation>
        </message>
        <message>
            <source>Condition managed by conditional values mapping</source>
            <translation>Condition managed by conditional values mapping</translation>
        </message>
        <message>
            <source>调试日志：启用后仿真器控制台输出此绑定的值传递详情</source>
            <translation>Debug Log: outputs value transfer details of this binding to simulator console when enabled</translation>
        </message>
        <message>
            <source>删除</source>
            <translation>Delete</translation>
        </message>
        <message>
            <source>Lua:</source>
            <translation>Lua:</translation>
        </message>
        <message>
            <source>输入 Lua 脚本</source>
            <translation>Enter Lua script</translation>
        </message>
        <message>
            <source>点击切换为「事件值」模式
运行时自动使用触发事件携带的数值（如滑块当前值）
适用：滑块 → LED 亮度、滑块 → 音量 等场景</source>
            <translation>Click to switch to "Event Value" mode
At run time the value carried by the triggering event is used (e.g. the slider's current value)
For: slider → LED brightness, slider → volume and the like</translation>
        </message>
        <message>
            <source>此事件不携带值（如按钮点击事件），无法使用「事件值」模式</source>
            <translation>This event carries no value (e.g. button click), "Event Value" mode is unavailable</translation>
        </message>
        <message>
            <source>⚡ 来自事件</source>
            <translation>⚡ From Event</translation>
        </message>
        <message>
            <source>添加事件 %1</source>
            <translation>Add Event %1</translation>
        </message>
        <message>
            <source>删除事件 %1</source>
            <translation>Delete Event %1</translation>
        </message>
        <message>
            <source>添加目标</source>
            <translation>Add Target</translation>
        </message>
        <message>
            <source>Custom Script</source>
            <translation>Custom Script</translation>
        </message>
        <message>
            <source>Load Screen</source>
            <translation>Load Screen</translation>
        </message>
        <message>
            <source>删除目标</source>
            <translation>Delete Target</translation>
        </message>
        <message>
            <source>删除属性绑定</source>
            <translation>Delete Property Binding</translation>
        </message>
        <message>
            <source>选择属性 %1</source>
            <translation>Select Property %1</translation>
        </message>
        <message>
            <source>更新条件值</source>
            <translation>Update Conditional Values</translation>
        </message>
        <message>
            <source>启用调试日志</source>
            <translation>Enable Debug Log</translation>
        </message>
        <message>
            <source>关闭调试日志</source>
            <translation>Disable Debug Log</translation>
        </message>
        <message>
            <source>编辑自定义脚本</source>
            <translation>Edit Custom Script</translation>
        </message>
        <message>
            <source>修改属性值</source>
            <translation>Modify Property Value</translation>
        </message>
        <message>
            <source>切换为固定值</source>
            <translation>Switch to Fixed Value</translation>
        </message>
        <message>
            <source>切换为事件值</source>
            <translation>Switch to Event Value</translation>
        </message>
        <message>
            <source>页面</source>
            <translation>Page</translation>
        </message>
        <message>
            <source>%1（不存在）</source>
            <translation>%1 (missing)</translation>
        </message>
    </context>
    <context>
        <name>EventSelectPopup</name>
        <message>
            <source>选择事件</source>
            <translation>Select Event</translation>
        </message>
        <message>
            <source>选择触发事件</source>
            <translation>Select Trigger Event</translation>
        </message>
        <message>
            <source>搜索事件...</source>
            <translation>Search events...</translation>
        </message>
        <message>
            <source>确定</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>取消</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>已有绑定（可继续追加目标）</source>
            <translation>Already bound (more targets can be added)</translation>
        </message>
        <message>
            <source>点击</source>
            <translation>Clicked</translation>
        </message>
        <message>
            <source>长按</source>
            <translation>Long Pressed</translation>
        </message>
        <message>
            <source>按下</source>
            <translation>Pressed</translation>
        </message>
        <message>
            <source>释放</source>
            <translation>Released</translation>
        </message>
        <message>
            <source>值改变</source>
            <translation>Value_changed</translation>
        </message>
        <message>
            <source>状态改变</source>
            <translation>State_changed</translation>
        </message>
        <message>
            <source>更新</source>
            <translation>Updated</translation>
        </message>
        <message>
            <source>切换</source>
            <translation>Toggle</translation>
        </message>
        <message>
            <source>角度变更</source>
            <translation>Angle Changed</translation>
        </message>
        <message>
            <source>自定义值输入</source>
            <translation>Custom Value Input</translation>
        </message>
        <message>
            <source>到达最小值</source>
            <translation>Reach Min</translation>
        </message>
        <message>
            <source>到达最大值</source>
            <translation>Reach Max</translation>
        </message>
        <message>
            <source>获得焦点</source>
            <translation>focused</translation>
        </message>
        <message>
            <source>失去焦点</source>
            <translation>defocused</translation>
        </message>
        <message>
            <source>回车提交</source>
            <translation>submit(Enter)</translation>
        </message>
        <message>
            <source>写入</source>
            <translation>Write</translation>
        </message>
    </context>
    <context>
        <name>PropertySelectPopup</name>
        <message>
            <source>布尔</source>
            <translation>Boolean</translation>
        </message>
        <message>
            <source>数值</source>
            <translation>Number</translation>
        </message>
        <message>
            <source>颜色</source>
            <translation>Color</translation>
        </message>
        <message>
            <source>枚举</source>
            <translation>Enum</translation>
        </message>
        <message>
            <source>文本</source>
            <translation>Text</translation>
        </message>
        <message>
            <source>选择属性</source>
            <translation>Select Property</translation>
        </message>
        <message>
            <source>搜索属性...</source>
            <translation>Search properties...</translation>
        </message>
        <message>
            <source>确定</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>取消</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>设置值 (set)</source>
            <translation>Set Value (set)</translation>
        </message>
        <message>
            <source>轮转值 (cycle)  — 如: en,zh_CN</source>
            <translation>Cycle Value (cycle) — e.g. en,zh_CN</translation>
        </message>
        <message>
            <source>追加文本 (append)</source>
            <translation>Append Text (append)</translation>
        </message>
        <message>
            <source>清空 (clear)</source>
            <translation>Clear</translation>
        </message>
        <message>
            <source>递增 (increment)</source>
            <translation>Increment</translation>
        </message>
        <message>
            <source>递减 (decrement)</source>
            <translation>Decrement</translation>
        </message>
        <message>
            <source>重置为默认值 (reset)</source>
            <translation>Reset to Default (reset)</translation>
        </message>
        <message>
            <source>切换 (toggle)</source>
            <translation>Toggle</translation>
        </message>
        <message>
            <source>设为 true</source>
            <translation>Set to true</translation>
        </message>
        <message>
            <source>设为 false</source>
            <translation>Set to false</translation>
        </message>
        <message>
            <source>是否可见</source>
            <translation>Visible</translation>
        </message>
        <message>
            <source>是否启用</source>
            <translation>Enabled</translation>
        </message>
        <message>
            <source>已锁定</source>
            <translation>Locked</translation>
        </message>
        <message>
            <source>X</source>
            <translation>X</translation>
        </message>
        <message>
            <source>Y</source>
            <translation>Y</translation>
        </message>
        <message>
            <source>宽度</source>
            <translation>Width</translation>
        </message>
        <message>
            <source>高度</source>
            <translation>Height</translation>
        </message>
        <message>
            <source>对齐</source>
            <translation>Align</translation>
        </message>
        <message>
            <source>水平对齐</source>
            <translation>Horizontal Align</translation>
        </message>
        <message>
            <source>垂直对齐</source>
            <translation>Vertical Align</translation>
        </message>
        <message>
            <source>位置</source>
            <translation>Position</translation>
        </message>
        <message>
            <source>背景颜色</source>
            <translation>Background Color</translation>
        </message>
        <message>
            <source>按下背景颜色</source>
            <translation>Pressed Background Color</translation>
        </message>
        <message>
            <source>禁用背景颜色</source>
            <translation>Disabled Background Color</translation>
        </message>
        <message>
            <source>禁用背景</source>
            <translation>Disabled Background</translation>
        </message>
        <message>
            <source>按下背景</source>
            <translation>Pressed Background</translation>
        </message>
        <message>
            <source>关闭背景颜色</source>
            <translation>Off Background Color</translation>
        </message>
        <message>
            <source>开启背景颜色</source>
            <translation>On Background Color</translation>
        </message>
        <message>
            <source>边框颜色</source>
            <translation>Border Color</translation>
        </message>
        <message>
            <source>边框宽度</source>
            <translation>Border Width</translation>
        </message>
        <message>
            <source>圆角</source>
            <translation>Corner Radius</translation>
        </message>
        <message>
            <source>不透明度</source>
            <translation>Opacity</translation>
        </message>
        <message>
            <source>背景不透明度</source>
            <translation>Background Opacity</translation>
        </message>
        <message>
            <source>标签</source>
            <translation>Label</translation>
        </message>
        <message>
            <source>字体</source>
            <translation>Font</translation>
        </message>
        <message>
            <source>字号</source>
            <translation>Font Size</translation>
        </message>
        <message>
            <source>字体族</source>
            <translation>Font Family</translation>
        </message>
        <message>
            <source>文本颜色</source>
            <translation>Text Color</translation>
        </message>
        <message>
            <source>值</source>
            <translation>Value</translation>
        </message>
        <message>
            <source>最小值</source>
            <translation>Minimum</translation>
        </message>
        <message>
            <source>最大值</source>
            <translation>Maximum</translation>
        </message>
        <message>
            <source>步长</source>
            <translation>Step</translation>
        </message>
        <message>
            <source>开关状态</source>
            <translation>Switch State</translation>
        </message>
        <message>
            <source>按下状态</source>
            <translation>Pressed State</translation>
        </message>
        <message>
            <source>选中项</source>
            <translation>Selected Item</translation>
        </message>
        <message>
            <source>亮度</source>
            <translation>Brightness</translation>
        </message>
        <message>
            <source>点亮</source>
            <translation>Lit</translation>
        </message>
        <message>
            <source>字段</source>
            <translation>Field</translation>
        </message>
        <message>
            <source>占位文本</source>
            <translation>Placeholder Text</translation>
        </message>
        <message>
            <source>最大长度</source>
            <translation>Max Length</translation>
        </message>
        <message>
            <source>密码模式</source>
            <translation>Password Mode</translation>
        </message>
        <message>
            <source>权限组</source>
            <translation>Permission Group</translation>
        </message>
        <message>
            <source>需要认证</source>
            <translation>Require Authentication</translation>
        </message>
        <message>
            <source>图片源</source>
            <translation>Image Source</translation>
        </message>
        <message>
            <source>图标</source>
            <translation>Icon</translation>
        </message>
        <message>
            <source>图片</source>
            <translation>Image</translation>
        </message>
        <message>
            <source>方向</source>
            <translation>Orientation</translation>
        </message>
        <message>
            <source>模式</source>
            <translation>Mode</translation>
        </message>
        <message>
            <source>轨道背景颜色</source>
            <translation>Track Background Color</translation>
        </message>
        <message>
            <source>指示条颜色</source>
            <translation>Indicator Color</translation>
        </message>
        <message>
            <source>指示条圆角百分比</source>
            <translation>Indicator Corner Ratio (%)</translation>
        </message>
        <message>
            <source>轨道圆角比例(%)</source>
            <translation>Track Corner Ratio (%)</translation>
        </message>
        <message>
            <source>点击处理函数</source>
            <translation>Click Handler</translation>
        </message>
        <message>
            <source>值改变处理函数</source>
            <translation>Value Changed Handler</translation>
        </message>
        <message>
            <source>覆盖图片</source>
            <translation>Override Image</translation>
        </message>
        <message>
            <source>覆盖背景</source>
            <translation>Override Background</translation>
        </message>
        <message>
            <source>覆盖文本颜色</source>
            <translation>Override Text Color</translation>
        </message>
        <message>
            <source>覆盖文本</source>
            <translation>Override Text</translation>
        </message>
        <message>
            <source>阈值</source>
            <translation>Threshold</translation>
        </message>
        <message>
            <source>启用规则1</source>
            <translation>Enable Rule 1</translation>
        </message>
        <message>
            <source>启用规则2</source>
            <translation>Enable Rule 2</translation>
        </message>
        <message>
            <source>启用规则3</source>
            <translation>Enable Rule 3</translation>
        </message>
        <message>
            <source>绑定变量</source>
            <translation>Bound Variable</translation>
        </message>
        <message>
            <source>默认背景</source>
            <translation>Default Background</translation>
        </message>
        <message>
            <source>默认文本颜色</source>
            <translation>Default Text Color</translation>
        </message>
        <message>
            <source>默认文本</source>
            <translation>Default Text</translation>
        </message>
        <message>
            <source>默认图片</source>
            <translation>Default Image</translation>
        </message>
        <message>
            <source>曲线数量</source>
            <translation>Series Count</translation>
        </message>
        <message>
            <source>显示网格</source>
            <translation>Show Grid</translation>
        </message>
        <message>
            <source>网格颜色</source>
            <translation>Grid Color</translation>
        </message>
        <message>
            <source>权限认证</source>
            <translation>Permission Authentication</translation>
        </message>
        <message>
            <source>循环次数</source>
            <translation>Loop Count</translation>
        </message>
        <message>
            <source>内部对齐</source>
            <translation>Inner Align</translation>
        </message>
        <message>
            <source>占位文本颜色</source>
            <translation>Placeholder Color</translation>
        </message>
        <message>
            <source>滑块颜色</source>
            <translation>Slider Knob Color</translation>
        </message>
        <message>
            <source>滑块边框颜色</source>
            <translation>Knob Border Color</translation>
        </message>
        <message>
            <source>滑块边框宽度</source>
            <translation>Knob Border Width</translation>
        </message>
        <message>
            <source>滑块圆角比例(%)</source>
            <translation>Knob Corner Ratio (%)</translation>
        </message>
        <message>
            <source>对齐方式</source>
            <translation>Alignment</translation>
        </message>
        <message>
            <source>长文本模式</source>
            <translation>Long Text Mode</translation>
        </message>
        <message>
            <source>字间距</source>
            <translation>Letter Spacing</translation>
        </message>
        <message>
            <source>行间距</source>
            <translation>Line Spacing</translation>
        </message>
        <message>
            <source>允许字符</source>
            <translation>Accepted Characters</translation>
        </message>
        <message>
            <source>单行</source>
            <translation>Single Line</translation>
        </message>
        <message>
            <source>只读</source>
            <translation>Read Only</translation>
        </message>
        <message>
            <source>点亮颜色</source>
            <translation>Lit Color</translation>
        </message>
        <message>
            <source>形状</source>
            <translation>Shape</translation>
        </message>
        <message>
            <source>粗细</source>
            <translation>Thickness</translation>
        </message>
        <message>
            <source>点亮亮度</source>
            <translation>Lit Brightness</translation>
        </message>
        <message>
            <source>熄灭亮度</source>
            <translation>Off Brightness</translation>
        </message>
        <message>
            <source>间隙</source>
            <translation>Gap</translation>
        </message>
        <message>
            <source>光晕</source>
            <translation>Glow</translation>
        </message>
        <message>
            <source>字体文件</source>
            <translation>Font File</translation>
        </message>
        <message>
            <source>规则1阈值</source>
            <translation>Rule 1 Threshold</translation>
        </message>
        <message>
            <source>规则1文本</source>
            <translation>Rule 1 Text</translation>
        </message>
        <message>
            <source>规则1颜色</source>
            <translation>Rule 1 Color</translation>
        </message>
        <message>
            <source>规则1背景颜色</source>
            <translation>Rule 1 Background Color</translation>
        </message>
        <message>
            <source>位数</source>
            <translation>Digits</translation>
        </message>
        <message>
            <source>小数位数</source>
            <translation>Decimal Places</translation>
        </message>
        <message>
            <source>前导零</source>
            <translation>Leading Zeros</translation>
        </message>
        <message>
            <source>显示符号</source>
            <translation>Show Sign</translation>
        </message>
        <message>
            <source>规则2图片</source>
            <translation>Rule 2 Image</translation>
        </message>
        <message>
            <source>规则3运算符</source>
            <translation>Rule 3 Operator</translation>
        </message>
        <message>
            <source>规则3阈值</source>
            <translation>Rule 3 Threshold</translation>
        </message>
        <message>
            <source>规则3图片</source>
            <translation>Rule 3 Image</translation>
        </message>
        <message>
            <source>旋转</source>
            <translation>Rotation</translation>
        </message>
        <message>
            <source>交互行为</source>
            <translation>Interaction</translation>
        </message>
        <message>
            <source>可点击</source>
            <translation>Clickable</translation>
        </message>
        <message>
            <source>水平缩放</source>
            <translation>Horizontal Scale</translation>
        </message>
        <message>
            <source>垂直缩放</source>
            <translation>Vertical Scale</translation>
        </message>
        <message>
            <source>规则1图片</source>
            <translation>Rule 1 Image</translation>
        </message>
        <message>
            <source>规则2运算符</source>
            <translation>Rule 2 Operator</translation>
        </message>
        <message>
            <source>规则2阈值</source>
            <translation>Rule 2 Threshold</translation>
        </message>
        <message>
            <source>规则2文本</source>
            <translation>Rule 2 Text</translation>
        </message>
        <message>
            <source>规则2颜色</source>
            <translation>Rule 2 Color</translation>
        </message>
        <message>
            <source>规则2背景颜色</source>
            <translation>Rule 2 Background Color</translation>
        </message>
        <message>
            <source>规则3文本</source>
            <translation>Rule 3 Text</translation>
        </message>
        <message>
            <source>规则3颜色</source>
            <translation>Rule 3 Color</translation>
        </message>
        <message>
            <source>规则3背景颜色</source>
            <translation>Rule 3 Background Color</translation>
        </message>
        <message>
            <source>可交互</source>
            <translation>Interactive</translation>
        </message>
        <message>
            <source>背景弧颜色</source>
            <translation>Background Arc Color</translation>
        </message>
        <message>
            <source>指示弧颜色</source>
            <translation>Indicator Arc Color</translation>
        </message>
        <message>
            <source>弧宽</source>
            <translation>Arc Width</translation>
        </message>
        <message>
            <source>圆头</source>
            <translation>Rounded Ends</translation>
        </message>
        <message>
            <source>旋钮颜色</source>
            <translation>Knob Color</translation>
        </message>
        <message>
            <source>起始角度</source>
            <translation>Start Angle</translation>
        </message>
        <message>
            <source>结束角度</source>
            <translation>End Angle</translation>
        </message>
        <message>
            <source>显示旋钮</source>
            <translation>Show Knob</translation>
        </message>
        <message>
            <source>弹窗背景</source>
            <translation>Popup Background</translation>
        </message>
        <message>
            <source>弹窗宽度</source>
            <translation>Popup Width</translation>
        </message>
        <message>
            <source>弹窗高度</source>
            <translation>Popup Height</translation>
        </message>
        <message>
            <source>弹窗圆角</source>
            <translation>Popup Radius</translation>
        </message>
        <message>
            <source>弹窗边框宽度</source>
            <translation>Popup Border Width</translation>
        </message>
        <message>
            <source>弹窗边框颜色</source>
            <translation>Popup Border Color</translation>
        </message>
        <message>
            <source>弹窗标题</source>
            <translation>Popup Title</translation>
        </message>
        <message>
            <source>退出权限</source>
            <translation>Log Out Permission</translation>
        </message>
        <message>
            <source>显示百分比文本</source>
            <translation>Show Percentage Text</translation>
        </message>
        <message>
            <source>中心文本颜色</source>
            <translation>Center Text Color</translation>
        </message>
        <message>
            <source>中心文本字号</source>
            <translation>Center Text Font Size</translation>
        </message>
        <message>
            <source>日志文本颜色</source>
            <translation>Log Text Color</translation>
        </message>
        <message>
            <source>日志字号</source>
            <translation>Log Font Size</translation>
        </message>
        <message>
            <source>表头背景颜色</source>
            <translation>Header Background Color</translation>
        </message>
        <message>
            <source>时间栏文本颜色</source>
            <translation>Time Bar Text Color</translation>
        </message>
        <message>
            <source>翻页按钮颜色</source>
            <translation>Page Button Color</translation>
        </message>
        <message>
            <source>翻页按钮文本颜色</source>
            <translation>Page Button Text Color</translation>
        </message>
        <message>
            <source>显示时间栏</source>
            <translation>Show Time Bar</translation>
        </message>
        <message>
            <source>开始时间</source>
            <translation>Start Time</translation>
        </message>
        <message>
            <source>结束时间</source>
            <translation>End Time</translation>
        </message>
        <message>
            <source>每页行数</source>
            <translation>Rows per Page</translation>
        </message>
        <message>
            <source>第1列宽度</source>
            <translation>Column 1 Width</translation>
        </message>
        <message>
            <source>第2列宽度</source>
            <translation>Column 2 Width</translation>
        </message>
        <message>
            <source>第3列宽度</source>
            <translation>Column 3 Width</translation>
        </message>
        <message>
            <source>第4列宽度</source>
            <translation>Column 4 Width</translation>
        </message>
        <message>
            <source>第5列宽度</source>
            <translation>Column 5 Width</translation>
        </message>
        <message>
            <source>第6列宽度</source>
            <translation>Column 6 Width</translation>
        </message>
        <message>
            <source>第7列宽度</source>
            <translation>Column 7 Width</translation>
        </message>
        <message>
            <source>时间栏高度</source>
            <translation>Time Bar Height</translation>
        </message>
        <message>
            <source>有效点数</source>
            <translation>Active Points</translation>
        </message>
        <message>
            <source>Y轴文本颜色</source>
            <translation>Y Axis Text Color</translation>
        </message>
        <message>
            <source>Y轴字号</source>
            <translation>Y Axis Font Size</translation>
        </message>
        <message>
            <source>X轴文本颜色</source>
            <translation>X Axis Text Color</translation>
        </message>
        <message>
            <source>X轴字号</source>
            <translation>X Axis Font Size</translation>
        </message>
        <message>
            <source>点数</source>
            <translation>Point Count</translation>
        </message>
        <message>
            <source>角度范围</source>
            <translation>Angle Range</translation>
        </message>
        <message>
            <source>小刻度颜色</source>
            <translation>Minor Tick Color</translation>
        </message>
        <message>
            <source>刻度标签颜色</source>
            <translation>Scale Label Color</translation>
        </message>
        <message>
            <source>刻度标签字号</source>
            <translation>Scale Label Font Size</translation>
        </message>
        <message>
            <source>指针颜色</source>
            <translation>Needle Color</translation>
        </message>
        <message>
            <source>指针宽度</source>
            <translation>Needle Width</translation>
        </message>
        <message>
            <source>显示数值文本</source>
            <translation>Show Value Text</translation>
        </message>
        <message>
            <source>数值文本颜色</source>
            <translation>Value Text Color</translation>
        </message>
        <message>
            <source>数值文本字号</source>
            <translation>Value Text Font Size</translation>
        </message>
        <message>
            <source>数值后缀</source>
            <translation>Value Suffix</translation>
        </message>
        <message>
            <source>刻度总数</source>
            <translation>Total Ticks</translation>
        </message>
        <message>
            <source>主刻度间隔</source>
            <translation>Major Tick Interval</translation>
        </message>
        <message>
            <source>显示标签</source>
            <translation>Show Labels</translation>
        </message>
        <message>
            <source>主刻度长度</source>
            <translation>Major Tick Length</translation>
        </message>
        <message>
            <source>小刻度长度</source>
            <translation>Minor Tick Length</translation>
        </message>
        <message>
            <source>主刻度颜色</source>
            <translation>Major Tick Color</translation>
        </message>
        <message>
            <source>进度指示色</source>
            <translation>Progress Color</translation>
        </message>
        <message>
            <source>轨道颜色</source>
            <translation>Track Color</translation>
        </message>
        <message>
            <source>圆环宽度</source>
            <translation>Ring Width</translation>
        </message>
        <message>
            <source>圆环边距</source>
            <translation>Ring Margin</translation>
        </message>
        <message>
            <source>数值文本垂直偏移</source>
            <translation>Value Text Vertical Offset</translation>
        </message>
        <message>
            <source>帧</source>
            <translation>Frames</translation>
        </message>
        <message>
            <source>时长</source>
            <translation>Duration</translation>
        </message>
        <message>
            <source>重复</source>
            <translation>Repeat</translation>
        </message>
        <message>
            <source>初始标签数量</source>
            <translation>Initial Tab Count</translation>
        </message>
        <message>
            <source>标签1标题</source>
            <translation>Tab 1 Title</translation>
        </message>
        <message>
            <source>标签2标题</source>
            <translation>Tab 2 Title</translation>
        </message>
        <message>
            <source>标签栏位置</source>
            <translation>Tab Bar Position</translation>
        </message>
        <message>
            <source>标签栏大小</source>
            <translation>Tab Bar Size</translation>
        </message>
        <message>
            <source>标题文本颜色</source>
            <translation>Title Text Color</translation>
        </message>
        <message>
            <source>选中项背景颜色</source>
            <translation>Selected Item Background Color</translation>
        </message>
        <message>
            <source>标题背景颜色</source>
            <translation>Title Background Color</translation>
        </message>
        <message>
            <source>标签背景颜色</source>
            <translation>Tab Background Color</translation>
        </message>
        <message>
            <source>标签3标题</source>
            <translation>Tab 3 Title</translation>
        </message>
        <message>
            <source>标签4标题</source>
            <translation>Tab 4 Title</translation>
        </message>
        <message>
            <source>标签5标题</source>
            <translation>Tab 5 Title</translation>
        </message>
        <message>
            <source>标签6标题</source>
            <translation>Tab 6 Title</translation>
        </message>
        <message>
            <source>标签7标题</source>
            <translation>Tab 7 Title</translation>
        </message>
        <message>
            <source>标签8标题</source>
            <translation>Tab 8 Title</translation>
        </message>
        <message>
            <source>可见行数</source>
            <translation>Visible Rows</translation>
        </message>
        <message>
            <source>无限滚动</source>
            <translation>Infinite Scrolling</translation>
        </message>
        <message>
            <source>选中背景颜色</source>
            <translation>Selected Background Color</translation>
        </message>
        <message>
            <source>选中文本颜色</source>
            <translation>Selected Text Color</translation>
        </message>
        <message>
            <source>标签1值</source>
            <translation>Tab 1 Value</translation>
        </message>
        <message>
            <source>标签2值</source>
            <translation>Tab 2 Value</translation>
        </message>
        <message>
            <source>标签3值</source>
            <translation>Tab 3 Value</translation>
        </message>
        <message>
            <source>标签4值</source>
            <translation>Tab 4 Value</translation>
        </message>
        <message>
            <source>标签5值</source>
            <translation>Tab 5 Value</translation>
        </message>
        <message>
            <source>标签6值</source>
            <translation>Tab 6 Value</translation>
        </message>
        <message>
            <source>标签7值</source>
            <translation>Tab 7 Value</translation>
        </message>
        <message>
            <source>标签8值</source>
            <translation>Tab 8 Value</translation>
        </message>
    </context>
    <context>
        <name>TargetSelectPopup</name>
        <message>
            <source>选择目标控件 / 变量</source>
            <translation>Select Target Widget / Variable</translation>
        </message>
        <message>
            <source>勾选目标控件或变量（可多选）</source>
            <translation>Check target widgets or variables (several allowed)</translation>
        </message>
        <message>
            <source>搜索控件名 / 变量名...</source>
            <translation>Search widget / variable name...</translation>
        </message>
        <message>
            <source>搜索</source>
            <translation>Search</translation>
        </message>
        <message>
            <source>确定</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>取消</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>🖼  控件</source>
            <translation>🖼  Widgets</translation>
        </message>
        <message>
            <source>组合</source>
            <translation>Group</translation>
        </message>
        <message>
            <source>自身</source>
            <translation>Self</translation>
        </message>
        <message>
            <source>自身引用：修改显示属性（颜色/文字/可见性）完全安全。</source>
            <translation>Self reference: changing display properties (color/text/visibility) is completely safe.</translation>
        </message>
        <message>
            <source>如需修改 value 且同一事件也监听 value，建议添加条件防护。</source>
            <translation>To change value while the same event listens to value, add a condition as a guard.</translation>
        </message>
        <message>
            <source>📊  变量</source>
            <translation>📊  Variables</translation>
        </message>
        <message>
            <source>数值</source>
            <translation>Number</translation>
        </message>
        <message>
            <source>字符串</source>
            <translation>String</translation>
        </message>
        <message>
            <source>布尔</source>
            <translation>Boolean</translation>
        </message>
        <message>
            <source>🗺️  页面</source>
            <translation>🗺️  Pages</translation>
        </message>
        <message>
            <source>📝  自定义脚本</source>
            <translation>📝  Custom Script</translation>
        </message>
        <message>
            <source>自定义 Lua 脚本 (custom_code)</source>
            <translation>Custom Lua Script</translation>
        </message>
        <message>
            <source>自定义脚本</source>
            <translation>Custom Script</translation>
        </message>
        <message>
            <source>Call Module</source>
            <translation>Call Module</translation>
        </message>
        <message>
            <source>共 %1 个控件，%2 个变量，%3 个页面可选</source>
            <translation>%1 widget(s), %2 variable(s), %3 page(s) available</translation>
        </message>
        <message>
            <source>已选 %1 个目标</source>
            <translation>%1 target(s) selected</translation>
        </message>
        <message numerus="yes">
            <source>共 %n 个控件</source>
            <translation>
                <numerusform>%n widget</numerusform>
                <numerusform>%n widgets</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>，%n 个变量</source>
            <translation>
                <numerusform>, %n variable</numerusform>
                <numerusform>, %n variables</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>，%n 个页面可选</source>
            <translation>
                <numerusform> and %n page available</numerusform>
                <numerusform> and %n pages available</numerusform>
            </translation>
        </message>
    </context>
    <context>
        <name>EventActionDialog</name>
        <message>
            <source>Load Screen</source>
            <translation>Load Screen</translation>
        </message>
        <message>
            <source>Custom Code</source>
            <translation>Custom Code</translation>
        </message>
        <message>
            <source>Set Property</source>
            <translation>Set Property</translation>
        </message>
        <message>
            <source>Call Method</source>
            <translation>Call Method</translation>
        </message>
        <message>
            <source>Call Module</source>
            <translation>Call Module</translation>
        </message>
    </context>
    <context>
        <name>AlarmConfigurationDialog</name>
        <message>
            <source>报警与事件编辑</source>
            <translation>Alarms and Events Edit</translation>
        </message>
        <message>
            <source>报警规则</source>
            <translation>Alarm Rules</translation>
        </message>
        <message>
            <source>新增规则</source>
            <translation>Add Rule</translation>
        </message>
        <message>
            <source>规则详情</source>
            <translation>Rule Details</translation>
        </message>
        <message>
            <source>启用</source>
            <translation>Enable</translation>
        </message>
        <message>
            <source>New Event</source>
            <translation>New Event</translation>
        </message>
        <message>
            <source>New Event %1</source>
            <translation>New Event %1</translation>
        </message>
        <message>
            <source>报警名称：</source>
            <translation>Alarm name:</translation>
        </message>
        <message>
            <source>报警描述</source>
            <translation>Alarm description</translation>
        </message>
        <message>
            <source>报警描述：</source>
            <translation>Description:</translation>
        </message>
        <message>
            <source>报警来源</source>
            <translation>Alarm Source</translation>
        </message>
        <message>
            <source>报警种类：</source>
            <translation>Alarm type:</translation>
        </message>
        <message>
            <source>点值超出范围</source>
            <translation>Point Value Out‑of‑Range</translation>
        </message>
        <message>
            <source>质量不为 Good</source>
            <translation>Quality Not Good</translation>
        </message>
        <message>
            <source>间隔时间：</source>
            <translation>Interval:</translation>
        </message>
        <message>
            <source>单位：</source>
            <translation>Unit:</translation>
        </message>
        <message>
            <source>关联点ID</source>
            <translation>Related point ID</translation>
        </message>
        <message>
            <source>关联点ID：</source>
            <translation>Related point:</translation>
        </message>
        <message>
            <source>下下限：</source>
            <translation>Low-Low:</translation>
        </message>
        <message>
            <source>下限：</source>
            <translation>Low:</translation>
        </message>
        <message>
            <source>上限：</source>
            <translation>High:</translation>
        </message>
        <message>
            <source>上上限：</source>
            <translation>High-High:</translation>
        </message>
        <message>
            <source>抖动延时(ms)：</source>
            <translation>Debounce (ms):</translation>
        </message>
        <message>
            <source>删除此规则</source>
            <translation>Delete This Rule</translation>
        </message>
        <message>
            <source>确定</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>取消</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>删除确认</source>
            <translation>Delete Confirmation</translation>
        </message>
        <message>
            <source>确定要删除报警规则「%1」吗？</source>
            <translation>Delete the alarm rule &quot;%1&quot;?</translation>
        </message>
        <message>
            <source>无可用变量</source>
            <translation>No variables available</translation>
        </message>
        <message>
            <source>当前工程没有可选择的数据变量，请先在工程中导入变量。</source>
            <translation>The project has no data variables to choose from. Import variables into the project first.</translation>
        </message>
        <message>
            <source>保存失败</source>
            <translation>Save Failed</translation>
        </message>
        <message>
            <source>请先打开或保存工程。</source>
            <translation>Please open or save the project first.</translation>
        </message>
        <message>
            <source>无法写入文件：%1
%2</source>
            <translation>Cannot write the file: %1
%2</translation>
        </message>
        <message>
            <source>加载失败</source>
            <translation>Load Failed</translation>
        </message>
        <message>
            <source>无法读取报警配置：%1</source>
            <translation>Cannot read the alarm configuration: %1</translation>
        </message>
        <message>
            <source>JSON 格式错误：期望数组格式</source>
            <translation>JSON format error: expected array format</translation>
        </message>
    </context>
    <context>
        <name>ScreenSaverConfigurationDialog</name>
        <message>
            <source>屏保配置</source>
            <translation>screensaver settings</translation>
        </message>
        <message>
            <source>启用屏保</source>
            <translation>Enable screensaver</translation>
        </message>
        <message>
            <source>屏保时间：</source>
            <translation>screensaver timer:</translation>
        </message>
        <message>
            <source> 秒</source>
            <translation> s</translation>
        </message>
        <message>
            <source>确定</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>取消</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>保存失败</source>
            <translation>Save Failed</translation>
        </message>
        <message>
            <source>请先打开或保存工程。</source>
            <translation>Please open or save the project first.</translation>
        </message>
        <message>
            <source>无法保存屏保配置文件。</source>
            <translation>Fail to save the screensaver configuration file.</translation>
        </message>
        <message>
            <source>加载失败</source>
            <translation>Load Failed</translation>
        </message>
        <message>
            <source>无法读取屏保配置：%1</source>
            <translation>Cannot read the screensaver configuration: %1</translation>
        </message>
        <message>
            <source>JSON 格式错误：期望对象格式</source>
            <translation>JSON format error: expected object format</translation>
        </message>
    </context>
    <context>
        <name>UserPermissionsDialog</name>
        <message>
            <source>无法读取文件：%1</source>
            <translation>Cannot read the file: %1</translation>
        </message>
        <message>
            <source>用户权限管理</source>
            <translation>User Permission Management</translation>
        </message>
        <message>
            <source>用户组</source>
            <translation>User Groups</translation>
        </message>
        <message>
            <source>新增用户组</source>
            <translation>Add User Group</translation>
        </message>
        <message>
            <source>用户</source>
            <translation>Users</translation>
        </message>
        <message>
            <source>用户名</source>
            <translation>Username</translation>
        </message>
        <message>
            <source>可管理</source>
            <translation>Can Manage</translation>
        </message>
        <message>
            <source>备注</source>
            <translation>Notes</translation>
        </message>
        <message>
            <source>新增用户</source>
            <translation>Add User</translation>
        </message>
        <message>
            <source>删除用户</source>
            <translation>Delete User</translation>
        </message>
        <message>
            <source>设置密码…</source>
            <translation>Set Password...</translation>
        </message>
        <message>
            <source>编辑用户组</source>
            <translation>Edit User Group</translation>
        </message>
        <message>
            <source>删除用户组</source>
            <translation>Delete User Group</translation>
        </message>
        <message>
            <source>保存</source>
            <translation>Save</translation>
        </message>
        <message>
            <source>关闭</source>
            <translation>Close</translation>
        </message>
        <message>
            <source>默认管理员</source>
            <translation>Default Admin</translation>
        </message>
        <message>
            <source>管理员组</source>
            <translation>Admin Group</translation>
        </message>
        <message>
            <source>工程师组</source>
            <translation>Engineer Group</translation>
        </message>
        <message>
            <source>普通用户组</source>
            <translation>Regular User Group</translation>
        </message>
        <message>
            <source>加载失败</source>
            <translation>Load Failed</translation>
        </message>
        <message>
            <source>JSON 解析错误：%1</source>
            <translation>JSON parse error: %1</translation>
        </message>
        <message>
            <source>JSON 格式错误：期望数组格式</source>
            <translation>JSON format error: expected array format</translation>
        </message>
        <message>
            <source>%1 下的用户</source>
            <translation>Users under %1</translation>
        </message>
        <message>
            <source>普通</source>
            <translation>Regular</translation>
        </message>
        <message>
            <source>无数据</source>
            <translation>No Data</translation>
        </message>
        <message>
            <source>请输入用户组名称:</source>
            <translation>Enter user group name:</translation>
        </message>
        <message>
            <source>提示</source>
            <translation>Info</translation>
        </message>
        <message>
            <source>请先选择一个用户组。</source>
            <translation>Please select a user group first.</translation>
        </message>
        <message>
            <source>重命名用户组</source>
            <translation>Rename User Group</translation>
        </message>
        <message>
            <source>请输入新的用户组名称:</source>
            <translation>Enter new user group name:</translation>
        </message>
        <message>
            <source>确认删除</source>
            <translation>Confirm Delete</translation>
        </message>
        <message>
            <source>确定要删除用户组「%1」及其下的所有用户吗？</source>
            <translation>Delete the user group &quot;%1&quot; and all its users?</translation>
        </message>
        <message>
            <source>必填</source>
            <translation>Required</translation>
        </message>
        <message>
            <source>可选</source>
            <translation>Optional</translation>
        </message>
        <message>
            <source>备注（可选）</source>
            <translation>Notes (optional)</translation>
        </message>
        <message>
            <source>用户名:</source>
            <translation>Username:</translation>
        </message>
        <message>
            <source>密码:</source>
            <translation>Password:</translation>
        </message>
        <message>
            <source>备注:</source>
            <translation>Notes:</translation>
        </message>
        <message>
            <source>确定</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>取消</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>用户名不能为空。</source>
            <translation>Username cannot be empty.</translation>
        </message>
        <message>
            <source>请先在右侧表格中选择一个用户。</source>
            <translation>Please select a user from the table on the right first.</translation>
        </message>
        <message>
            <source>确定要删除用户「%1」吗？</source>
            <translation>Delete the user &quot;%1&quot;?</translation>
        </message>
        <message>
            <source>设置密码</source>
            <translation>Set Password</translation>
        </message>
        <message>
            <source>为用户「%1」设置新密码。</source>
            <translation>Set a new password for the user &quot;%1&quot;.</translation>
        </message>
        <message>
            <source>设置管理员密码</source>
            <translation>Set Administrator Password</translation>
        </message>
        <message>
            <source>用户「%1」（%2）可以管理，但还没有密码。请先为其设置密码，然后再保存。</source>
            <translation>The user &quot;%1&quot; (%2) can manage but has no password. Set one before saving.</translation>
        </message>
        <message>
            <source>当前工程尚未保存，无法写入权限文件。
请先保存工程后再试。</source>
            <translation>The project has not been saved yet, so the permission file cannot be written.
Please save the project first and try again.</translation>
        </message>
        <message>
            <source>保存失败</source>
            <translation>Save Failed</translation>
        </message>
        <message>
            <source>无法写入文件：%1
%2</source>
            <translation>Cannot write the file: %1
%2</translation>
        </message>
        <message>
            <source>保存成功</source>
            <translation>Save Successful</translation>
        </message>
        <message>
            <source>用户权限数据已保存到：
%1</source>
            <translation>User permission data saved to:
%1</translation>
        </message>
    </context>
    <context>
        <name>PasswordEntryDialog</name>
        <message>
            <source>新密码:</source>
            <translation>New password:</translation>
        </message>
        <message>
            <source>确认密码:</source>
            <translation>Confirm password:</translation>
        </message>
        <message>
            <source>确定</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>取消</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>请输入密码。</source>
            <translation>Enter a password.</translation>
        </message>
        <message>
            <source>两次输入的密码不一致。</source>
            <translation>The two passwords do not match.</translation>
        </message>
    </context>
    <context>
        <name>ProjectConfigFile</name>
        <message>
            <source>%1

文件：%2
保存时原文件将保留为：%3</source>
            <translation>%1

File: %2
On saving, the original file is kept as: %3</translation>
        </message>
        <message>
            <source>无法保留原文件 %1：%2</source>
            <translation>Cannot keep the original file as %1: %2</translation>
        </message>
    </context>
    <context>
        <name>NewProjectDialog</name>
        <message>
            <source>自定义工程</source>
            <translation>Custom Project</translation>
        </message>
        <message>
            <source>模板工程</source>
            <translation>Template Project</translation>
        </message>
        <message>
            <source>自定义…</source>
            <translation>Custom...</translation>
        </message>
        <message>
            <source>新建工程</source>
            <translation>New Project</translation>
        </message>
        <message>
            <source>工程类型</source>
            <translation>Project Type</translation>
        </message>
        <message>
            <source>模板</source>
            <translation>Template</translation>
        </message>
        <message>
            <source>详情</source>
            <translation>Details</translation>
        </message>
        <message>
            <source>输入工程名称</source>
            <translation>Enter project name</translation>
        </message>
        <message>
            <source>工程名称：</source>
            <translation>Project name:</translation>
        </message>
        <message>
            <source>选择保存目录</source>
            <translation>Select a folder</translation>
        </message>
        <message>
            <source>浏览…</source>
            <translation>Browse...</translation>
        </message>
        <message>
            <source>存储路径：</source>
            <translation>Storage path:</translation>
        </message>
        <message>
            <source>分辨率：</source>
            <translation>Resolution:</translation>
        </message>
        <message>
            <source>宽：</source>
            <translation>W:</translation>
        </message>
        <message>
            <source>高：</source>
            <translation>H:</translation>
        </message>
        <message>
            <source>取消</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>创建</source>
            <translation>Create</translation>
        </message>
        <message>
            <source>组态工程</source>
            <translation>Configuration Project</translation>
        </message>
        <message>
            <source>通用 HMI 组态工程，适用于工业控制面板、楼宇自动化、设备监控等场景。&lt;br/&gt;&lt;br/&gt;&lt;b&gt;特性：&lt;/b&gt;&lt;br/&gt;• 可视化拖拽布局，支持多图页管理&lt;br/&gt;• 内置丰富组件库&lt;br/&gt;• 工程自动编译为 Lua 脚本&lt;br/&gt;• 支持分辨率、颜色深度、目标平台灵活配置</source>
            <translation>A general HMI configuration project for industrial control panels, building automation, equipment monitoring and similar uses.&lt;br/&gt;&lt;br/&gt;&lt;b&gt;Features:&lt;/b&gt;&lt;br/&gt;• Visual drag-and-drop layout with multiple screens&lt;br/&gt;• A rich built-in widget library&lt;br/&gt;• Projects compile to Lua scripts automatically&lt;br/&gt;• Resolution, color depth and target platform are configurable</translation>
        </message>
        <message>
            <source>选择存储路径</source>
            <translation>Select Storage Path</translation>
        </message>
        <message>
            <source>工程名称不能为空。</source>
            <translation>Project name cannot be empty.</translation>
        </message>
        <message>
            <source>工程名称包含非法字符。</source>
            <translation>Project name contains invalid characters.</translation>
        </message>
        <message>
            <source>请选择一个工程模板。</source>
            <translation>Please select a project template.</translation>
        </message>
        <message>
            <source>请选择存储路径。</source>
            <translation>Please select a storage path.</translation>
        </message>
        <message>
            <source>存储路径不存在，请选择有效目录。</source>
            <translation>Storage path does not exist, please select a valid directory.</translation>
        </message>
        <message>
            <source>该路径下已存在同名目录，请修改工程名称。</source>
            <translation>A directory with the same name already exists. Please change the project name.</translation>
        </message>
    </context>
    <context>
        <name>ProjectPropertiesDialog</name>
        <message>
            <source>工程属性</source>
            <translation>Project Properties</translation>
        </message>
        <message>
            <source>工程</source>
            <translation>Project</translation>
        </message>
        <message>
            <source>基本信息</source>
            <translation>Basic Information</translation>
        </message>
        <message>
            <source>工程名称：</source>
            <translation>Project name:</translation>
        </message>
        <message>
            <source>作者：</source>
            <translation>Author:</translation>
        </message>
        <message>
            <source>描述：</source>
            <translation>Description:</translation>
        </message>
        <message>
            <source>目标配置</source>
            <translation>Target</translation>
        </message>
        <message>
            <source>分辨率（px）：</source>
            <translation>Resolution (px):</translation>
        </message>
        <message>
            <source>颜色深度：</source>
            <translation>Color depth:</translation>
        </message>
        <message>
            <source>目标平台：</source>
            <translation>Target platform:</translation>
        </message>
        <message>
            <source>资源配置</source>
            <translation>Resources</translation>
        </message>
        <message>
            <source>图片资源路径：</source>
            <translation>Image path:</translation>
        </message>
        <message>
            <source>Linux 图片路径：</source>
            <translation>Linux image path:</translation>
        </message>
        <message>
            <source>外观与字体</source>
            <translation>Appearance &amp;&amp; Font</translation>
        </message>
        <message>
            <source>字体</source>
            <translation>Font</translation>
        </message>
        <message>
            <source>（未选择，使用默认字体）</source>
            <translation>(none: the default font)</translation>
        </message>
        <message>
            <source>浏览…</source>
            <translation>Browse...</translation>
        </message>
        <message>
            <source>清除</source>
            <translation>Clear</translation>
        </message>
        <message>
            <source>请先保存工程后再选择字体文件</source>
            <translation>Save the project before choosing a font file</translation>
        </message>
        <message>
            <source>字体文件：</source>
            <translation>Font file:</translation>
        </message>
        <message>
            <source>默认字号：</source>
            <translation>Default size:</translation>
        </message>
        <message>
            <source>国际化</source>
            <translation>Internationalization</translation>
        </message>
        <message>
            <source>例如：: 或 ; 或 |</source>
            <translation>e.g. : or ; or |</translation>
        </message>
        <message>
            <source>分隔符：</source>
            <translation>Separator:</translation>
        </message>
        <message>
            <source>例如：en, zh_CN</source>
            <translation>e.g. en, zh_CN</translation>
        </message>
        <message>
            <source>语言顺序：</source>
            <translation>Language order:</translation>
        </message>
        <message>
            <source>与网络数据中 语言1&lt;分隔符&gt;语言2 的先后顺序一致</source>
            <translation>Same order as language1&lt;separator&gt;language2 in network data</translation>
        </message>
        <message>
            <source>通信</source>
            <translation>Communication</translation>
        </message>
        <message>
            <source>HMI网关配置</source>
            <translation>HMI Gateway</translation>
        </message>
        <message>
            <source>例如：</source>
            <translation>e.g. </translation>
        </message>
        <message>
            <source>HMI 地址：</source>
            <translation>HMI address:</translation>
        </message>
        <message>
            <source>数据接口</source>
            <translation>Data Interface</translation>
        </message>
        <message>
            <source>启用启动时自动连接</source>
            <translation>Connect automatically at start</translation>
        </message>
        <message>
            <source>WebSocket 路径：</source>
            <translation>WebSocket path:</translation>
        </message>
        <message>
            <source>HTTP 查询 token，可为空</source>
            <translation>Token for HTTP queries, may be empty</translation>
        </message>
        <message>
            <source>设为默认</source>
            <translation>Set as Default</translation>
        </message>
        <message>
            <source>将此 Token 保存为设计器的默认网关 Token，用于没有 Token 的工程</source>
            <translation>Keep this token as the designer's default gateway token, used for projects without one</translation>
        </message>
        <message>
            <source>Token：</source>
            <translation>Token:</translation>
        </message>
        <message>
            <source>连接超时：</source>
            <translation>Connect timeout:</translation>
        </message>
        <message>
            <source>网页镜像</source>
            <translation>Web Mirror</translation>
        </message>
        <message>
            <source>启用（设备启动 HTTP/WS 镜像服务）</source>
            <translation>Enabled (the device starts the HTTP/WS mirror)</translation>
        </message>
        <message>
            <source>监听端口：</source>
            <translation>Port:</translation>
        </message>
        <message>
            <source>最大客户端：</source>
            <translation>Max clients:</translation>
        </message>
        <message>
            <source>要求访问口令</source>
            <translation>Require a password</translation>
        </message>
        <message>
            <source>清除口令</source>
            <translation>Clear Password</translation>
        </message>
        <message>
            <source>口令：</source>
            <translation>Password:</translation>
        </message>
        <message>
            <source>再次输入新口令</source>
            <translation>Type the new password again</translation>
        </message>
        <message>
            <source>确认口令：</source>
            <translation>Confirm:</translation>
        </message>
        <message>
            <source>未设置口令：所有浏览器都将被拒绝接入。</source>
            <translation>No password set: every browser will be refused.</translation>
        </message>
        <message>
            <source>前端页面目录，相对工程目录，随工程下装</source>
            <translation>Folder of the browser page, relative to the project folder, downloaded with the project</translation>
        </message>
        <message>
            <source>页面目录：</source>
            <translation>Page folder:</translation>
        </message>
        <message>
            <source>工程信息</source>
            <translation>Project Info</translation>
        </message>
        <message>
            <source>创建时间：</source>
            <translation>Created:</translation>
        </message>
        <message>
            <source>更新时间：</source>
            <translation>Updated:</translation>
        </message>
        <message>
            <source>工程 ID：</source>
            <translation>Project ID:</translation>
        </message>
        <message>
            <source>两次输入的口令不一致。</source>
            <translation>The two passwords differ.</translation>
        </message>
        <message>
            <source>页面目录必须位于工程目录内（不能是绝对路径，不能包含 &quot;..&quot;）。</source>
            <translation>The page folder must lie inside the project folder (no absolute path, no &quot;..&quot;).</translation>
        </message>
        <message>
            <source>已设置；留空则保持原口令</source>
            <translation>Set; leave empty to keep it</translation>
        </message>
        <message>
            <source>开启口令时必填；留空则一律拒绝接入</source>
            <translation>Required with a password; empty refuses every browser</translation>
        </message>
        <message>
            <source>Token</source>
            <translation>Token</translation>
        </message>
        <message>
            <source>无法保存默认 Token：%1</source>
            <translation>Cannot keep the default token: %1</translation>
        </message>
        <message>
            <source>选择字体文件</source>
            <translation>Select Font File</translation>
        </message>
        <message>
            <source>字体文件 (*.ttf *.otf);;所有文件 (*.*)</source>
            <translation>Font files (*.ttf *.otf);;All files (*.*)</translation>
        </message>
    </context>
    <context>
        <name>NewScreenDialog</name>
        <message>
            <source>新增页面</source>
            <translation>Add Screen</translation>
        </message>
        <message>
            <source>页面类型</source>
            <translation>Screen Type</translation>
        </message>
        <message>
            <source>普通图页</source>
            <translation>Normal Screen</translation>
        </message>
        <message>
            <source>通知面板</source>
            <translation>Notification Panel</translation>
        </message>
        <message>
            <source>全局控件（独立组态）</source>
            <translation>Global Widget (Independent Canvas)</translation>
        </message>
        <message>
            <source>名称</source>
            <translation>Name</translation>
        </message>
        <message>
            <source>输入图页名称...</source>
            <translation>Enter screen name...</translation>
        </message>
        <message>
            <source>方向：顶部（固定）</source>
            <translation>Direction: Top (fixed)</translation>
        </message>
        <message>
            <source>全局控件 - 选择类型</source>
            <translation>Global Widget - Select Type</translation>
        </message>
        <message>
            <source>取消</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>确定</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>全局控件已存在</source>
            <translation>Global widget already exists</translation>
        </message>
        <message>
            <source>提示</source>
            <translation>Info</translation>
        </message>
        <message>
            <source>请输入图页名称。</source>
            <translation>Please enter a screen name.</translation>
        </message>
    </context>
    <context>
        <name>NotificationPanelConfigDialog</name>
        <message>
            <source>下拉屏配置编辑器</source>
            <translation>Notification Panel Config Editor</translation>
        </message>
        <message>
            <source>尺寸设置</source>
            <translation>Size Settings</translation>
        </message>
        <message>
            <source>工程画布: %1 × %2 px</source>
            <translation>Project canvas: %1 × %2 px</translation>
        </message>
        <message>
            <source>宽度:</source>
            <translation>Width:</translation>
        </message>
        <message>
            <source>高度:</source>
            <translation>Height:</translation>
        </message>
        <message>
            <source>应用尺寸</source>
            <translation>Apply Size</translation>
        </message>
        <message>
            <source>✓ 尺寸有效</source>
            <translation>✓ Size valid</translation>
        </message>
        <message>
            <source>属性编辑</source>
            <translation>Property Editor</translation>
        </message>
        <message>
            <source>显示高级选项</source>
            <translation>Show Advanced Options</translation>
        </message>
        <message>
            <source>布局</source>
            <translation>Layout</translation>
        </message>
        <message>
            <source>X:</source>
            <translation>X:</translation>
        </message>
        <message>
            <source>Y:</source>
            <translation>Y:</translation>
        </message>
        <message>
            <source>外观</source>
            <translation>Appearance</translation>
        </message>
        <message>
            <source>背景色:</source>
            <translation>Background:</translation>
        </message>
        <message>
            <source>点击选择背景色</source>
            <translation>Click to choose the background color</translation>
        </message>
        <message>
            <source>背景不透明度:</source>
            <translation>Background opacity:</translation>
        </message>
        <message>
            <source>0=完全透明, 255=完全不透明</source>
            <translation>0 = fully transparent, 255 = opaque</translation>
        </message>
        <message>
            <source>边框色:</source>
            <translation>Border color:</translation>
        </message>
        <message>
            <source>点击选择边框色</source>
            <translation>Click to choose the border color</translation>
        </message>
        <message>
            <source>边框宽度:</source>
            <translation>Border width:</translation>
        </message>
        <message>
            <source>圆角半径:</source>
            <translation>Corner radius:</translation>
        </message>
        <message>
            <source>把手</source>
            <translation>Handle</translation>
        </message>
        <message>
            <source>显示拖拽把手:</source>
            <translation>Show drag handle:</translation>
        </message>
        <message>
            <source>把手颜色:</source>
            <translation>Handle color:</translation>
        </message>
        <message>
            <source>点击选择把手颜色</source>
            <translation>Click to choose the handle color</translation>
        </message>
        <message>
            <source>把手宽度:</source>
            <translation>Handle width:</translation>
        </message>
        <message>
            <source>把手高度:</source>
            <translation>Handle height:</translation>
        </message>
        <message>
            <source>动画</source>
            <translation>Animation</translation>
        </message>
        <message>
            <source>动画时长:</source>
            <translation>Duration:</translation>
        </message>
        <message>
            <source>面板滑入/滑出的动画时长</source>
            <translation>How long the panel takes to slide in or out</translation>
        </message>
        <message>
            <source>行为</source>
            <translation>Behavior</translation>
        </message>
        <message>
            <source>默认可见:</source>
            <translation>Visible at start:</translation>
        </message>
        <message>
            <source>启动后默认显示面板</source>
            <translation>Show the panel after start</translation>
        </message>
        <message>
            <source>顶部手势唤醒:</source>
            <translation>Top swipe opens:</translation>
        </message>
        <message>
            <source>启用后可从屏幕顶部向下滑动唤醒面板</source>
            <translation>When on, a swipe down from the top edge opens the panel</translation>
        </message>
        <message>
            <source>手势阈值:</source>
            <translation>Swipe threshold:</translation>
        </message>
        <message>
            <source>预览区（下拉屏动画预览）</source>
            <translation>Preview (Panel Animation)</translation>
        </message>
        <message>
            <source>展开</source>
            <translation>Expand</translation>
        </message>
        <message>
            <source>重置动画</source>
            <translation>Reset Animation</translation>
        </message>
        <message>
            <source>▶ 已收起</source>
            <translation>▶ Collapsed</translation>
        </message>
        <message>
            <source>保存配置</source>
            <translation>Save Config</translation>
        </message>
        <message>
            <source>预览效果</source>
            <translation>Preview Effect</translation>
        </message>
        <message>
            <source>重置默认</source>
            <translation>Reset Default</translation>
        </message>
        <message>
            <source>关闭</source>
            <translation>Close</translation>
        </message>
        <message>
            <source>选择背景色</source>
            <translation>Choose Background Color</translation>
        </message>
        <message>
            <source>选择边框色</source>
            <translation>Choose Border Color</translation>
        </message>
        <message>
            <source>选择把手颜色</source>
            <translation>Choose Handle Color</translation>
        </message>
        <message>
            <source>宽度不能小于 %1 px</source>
            <translation>Width cannot be below %1 px</translation>
        </message>
        <message>
            <source>宽度不能超过 %1 px（工程画布限制）</source>
            <translation>Width cannot exceed %1 px (project canvas limit)</translation>
        </message>
        <message>
            <source>高度不能小于 %1 px</source>
            <translation>Height cannot be below %1 px</translation>
        </message>
        <message>
            <source>高度不能超过 %1 px</source>
            <translation>Height cannot exceed %1 px</translation>
        </message>
        <message>
            <source>▼ 展开中...</source>
            <translation>▼ Expanding...</translation>
        </message>
        <message>
            <source>▶ 收起中...</source>
            <translation>▶ Collapsing...</translation>
        </message>
        <message>
            <source>▼ 已展开</source>
            <translation>▼ Expanded</translation>
        </message>
        <message>
            <source>收起</source>
            <translation>Collapse</translation>
        </message>
    </context>
    <context>
        <name>NotificationPanelPreviewWidget</name>
        <message>
            <source>下拉屏预览</source>
            <translation>Panel preview</translation>
        </message>
    </context>
    <context>
        <name>DeviceTransfer</name>
        <message>
            <source>开始下装 %1 个文件 → %2 ...</source>
            <translation>Starting download of %1 file(s) → %2 ...</translation>
        </message>
        <message>
            <source>开始固件升级，共 %1 个文件 → %2</source>
            <translation>Starting firmware upgrade, %1 file(s) in total → %2</translation>
        </message>
        <message>
            <source>  ✗ 无法读取 %1</source>
            <translation>  ✗ Cannot read %1</translation>
        </message>
        <message>
            <source>  ✗ 无法读取：%1</source>
            <translation>  ✗ Cannot read: %1</translation>
        </message>
        <message>
            <source>传输超时（%1 秒无进展）</source>
            <translation>Transfer timed out (no progress for %1 s)</translation>
        </message>
        <message>
            <source>设备回复状态 %1</source>
            <translation>Device replied with status %1</translation>
        </message>
        <message>
            <source>  ✗ %1 下装失败：%2</source>
            <translation>  ✗ %1 download failed: %2</translation>
        </message>
        <message>
            <source>  ✗ %1 升级失败：%2</source>
            <translation>  ✗ %1 upgrade failed: %2</translation>
        </message>
        <message>
            <source>  ✓ %1 下装完成</source>
            <translation>  ✓ %1 downloaded successfully</translation>
        </message>
        <message>
            <source>  ✓ %1 升级完成</source>
            <translation>  ✓ %1 upgrade complete</translation>
        </message>
        <message>
            <source>固件升级失败：%1 个文件未完成</source>
            <translation>Firmware upgrade failed: %1 file(s) not completed</translation>
        </message>
        <message>
            <source>固件升级失败</source>
            <translation>Firmware upgrade failed</translation>
        </message>
        <message>
            <source>固件升级完成</source>
            <translation>Firmware upgrade complete</translation>
        </message>
        <message>
            <source>下装失败：%1 个文件未完成，未发送完成标记</source>
            <translation>Download failed: %1 file(s) not completed, so the device was not told the download is complete</translation>
        </message>
        <message>
            <source>下装失败</source>
            <translation>Download failed</translation>
        </message>
        <message>
            <source>  ✗ image 完成标记失败：%1</source>
            <translation>  ✗ Could not tell the device the image folder is complete: %1</translation>
        </message>
        <message>
            <source>  ✗ script 完成标记失败：%1</source>
            <translation>  ✗ Could not tell the device the scripts are complete: %1</translation>
        </message>
        <message>
            <source>下装失败：完成标记未送达</source>
            <translation>Download failed: the device was not told the download is complete</translation>
        </message>
        <message>
            <source>image 文件夹下装完成，等待板端清理并覆盖旧目录</source>
            <translation>Download of the image folder is complete. Waiting for the board to clean up and overwrite the old directory.</translation>
        </message>
        <message>
            <source>下装完成，等待板端统一重启</source>
            <translation>Download complete. Waiting for the board to restart uniformly.</translation>
        </message>
        <message>
            <source>下装完成</source>
            <translation>Download complete</translation>
        </message>
        <message>
            <source>传输已取消</source>
            <translation>Transfer canceled</translation>
        </message>
    </context>
    <context>
        <name>VariableRangeEdit</name>
        <message>
            <source>至</source>
            <translation>to</translation>
        </message>
        <message>
            <source>递增、递减在运行时停在此范围内；最小值等于最大值时不限制范围</source>
            <translation>Increments and decrements stop within this range on the device; equal minimum and maximum mean no range</translation>
        </message>
        <message>
            <source>最小值不能大于最大值</source>
            <translation>The minimum cannot be greater than the maximum</translation>
        </message>
    </context>
    <context>
        <name>VariableValueDialog</name>
        <message>
            <source>编辑变量值</source>
            <translation>Edit Variable Value</translation>
        </message>
        <message>
            <source>%1 的初始值：</source>
            <translation>Initial value of %1:</translation>
        </message>
        <message>
            <source>范围：</source>
            <translation>Range:</translation>
        </message>
        <message>
            <source>取消</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>确定</source>
            <translation>OK</translation>
        </message>
    </context>
    <context>
        <name>FenSplashScreen</name>
        <message>
            <source>Initializing...</source>
            <translation>Initializing...</translation>
        </message>
        <message>
            <source>Loading translations...</source>
            <translation>Loading translations...</translation>
        </message>
        <message>
            <source>Initializing main window...</source>
            <translation>Initializing main window...</translation>
        </message>
        <message>
            <source>Loading widget library...</source>
            <translation>Loading widget library...</translation>
        </message>
        <message>
            <source>Ready</source>
            <translation>Ready</translation>
        </message>
    </context>
</TS>
